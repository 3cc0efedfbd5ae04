# Copies each ADDONS entry PLATFORM=FILE to STAGE/prebuilds/PLATFORM/hwid.node.
foreach(entry IN LISTS ADDONS)
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 platform)
  list(GET entry 1 file)
  file(MAKE_DIRECTORY ${STAGE}/prebuilds/${platform})
  file(COPY_FILE ${file} ${STAGE}/prebuilds/${platform}/hwid.node)
endforeach()
