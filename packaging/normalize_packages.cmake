# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS):
# makes each again so that builds of the same sources give the same bytes,
# wherever they were built. libarchive, which CPack uses, stores the build's
# times (of files, directories, the archive itself), and in a zip each
# file's access and change times. So every file and directory gets the
# fixed time, owners are root, entries are sorted, and compressed files
# carry no name or time:
#   .zip     Info-ZIP's zip, no extra fields (-X), times read as UTC;
#   .tar.gz  GNU tar, sorted, then gzip -n;
#   .deb     dpkg-deb, with its root-owned, sorted and clamped archives.
set(time ${CPACK_HWID_FILE_TIME})

# extract_fixed(ARCHIVE DIR): ARCHIVE's contents in a new DIR, every entry
# with the fixed time.
function(extract_fixed archive dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${dir})
  execute_process(COMMAND find . -exec touch -h -d @${time} {} +
                  WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(work ${CPACK_TEMPORARY_DIRECTORY}/normalize)
  if(package MATCHES "\\.zip$")
    find_program(zip_program zip REQUIRED)
    extract_fixed(${package} ${work})
    # SHA256SUMS in sha256sum's format, of what the zip ships (all but
    # README.md, the guides and LICENSE) as shipped, signed where it was
    # signed.
    file(GLOB_RECURSE shipped LIST_DIRECTORIES false RELATIVE ${work} ${work}/*)
    list(REMOVE_ITEM shipped README.md LICENSE SHA256SUMS)
    file(GLOB guides RELATIVE ${work} ${work}/docs/*)
    list(REMOVE_ITEM shipped ${guides})
    list(SORT shipped)
    set(sums "")
    foreach(file IN LISTS shipped)
      file(SHA256 ${work}/${file} sum)
      string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE ${work}/SHA256SUMS "${sums}")
    execute_process(COMMAND touch -d @${time} ${work}/SHA256SUMS COMMAND_ERROR_IS_FATAL ANY)
    if(package MATCHES "-dev\\.zip$")
      set(required README.md LICENSE SHA256SUMS bin/hwid.dll bin/machine-id.exe
                   include/hwid.h lib/hwid.lib lib/libhwid.dll.a
                   lib/cmake/hwid/hwidConfig.cmake docs/vendors.md docs/machine-id.md)
      set(files ${shipped} ${guides} LICENSE README.md SHA256SUMS)
    else()
      set(required README.md LICENSE hwid.exe machine-id.exe SHA256SUMS docs/machine-id.md)
      set(files ${required})
    endif()
    foreach(file IN LISTS required)
      if(NOT EXISTS ${work}/${file})
        message(FATAL_ERROR "${package} lacks ${file}")
      endif()
    endforeach()
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${zip_program} -X -D -q -9 ${package} ${files}
                    WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.tar\\.gz$")
    extract_fixed(${package} ${work})
    file(GLOB top_entries RELATIVE ${work} ${work}/*)
    file(REMOVE ${package})
    execute_process(COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner
                            --mode=u=rwX,go=rX --mtime=@${time} -cf - ${top_entries}
                    COMMAND gzip -n -9
                    WORKING_DIRECTORY ${work} OUTPUT_FILE ${package} COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.deb$")
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work}/members)
    execute_process(COMMAND ar x ${package} WORKING_DIRECTORY ${work}/members
                    COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB control ${work}/members/control.tar.*)
    file(GLOB data ${work}/members/data.tar.*)
    extract_fixed(${data} ${work}/root)
    extract_fixed(${control} ${work}/root/DEBIAN)
    # A library's package has dpkg's ldconfig trigger (debian_package.cmake):
    # CPack's scripts, which only run ldconfig, go.
    if(EXISTS ${work}/root/DEBIAN/triggers)
      file(REMOVE ${work}/root/DEBIAN/postinst ${work}/root/DEBIAN/postrm)
    endif()
    file(CHMOD ${work}/root/DEBIAN DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${time}
                            dpkg-deb --root-owner-group -Zgzip --build ${work}/root ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  else()
    continue()
  endif()
  file(REMOVE_RECURSE ${work})
endforeach()
