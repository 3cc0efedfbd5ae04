# Reads the linker's exports (EXPORTS_DEF: "name = name@N @ordinal" where
# the DLL drops the decoration, "name @ordinal" where there is none) and
# writes DEF: one decorated name a line, from which dlltool -k makes import
# libraries whose symbols carry @N and whose imports do not.
file(STRINGS ${EXPORTS_DEF} lines)
set(def "LIBRARY hwid.dll\nEXPORTS\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)( = ([A-Za-z_][A-Za-z0-9_@]*))? @")
    if(CMAKE_MATCH_3)
      string(APPEND def "    ${CMAKE_MATCH_3}\n")
    else()
      string(APPEND def "    ${CMAKE_MATCH_1}\n")
    endif()
  endif()
endforeach()
file(WRITE ${DEF} "${def}")
