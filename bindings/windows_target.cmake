# Builds TARGET in the Windows tree PRESET, configuring the tree first when
# it is not, or, for the Node.js addon, not with the addon's packages
# (NODE_DEV_DIR).
#   cmake -DPRESET=windows -DTARGET=hwid_dll -DSOURCE_DIR=... [-DNODE_DEV_DIR=...] -P windows_target.cmake
set(cache ${SOURCE_DIR}/build/${PRESET}/CMakeCache.txt)
set(configured FALSE)
if(EXISTS ${cache})
  set(configured TRUE)
  if(NODE_DEV_DIR)
    file(STRINGS ${cache} dev_dir REGEX "^HWID_NODE_DEV_DIR:PATH=.+")
    if(NOT dev_dir)
      set(configured FALSE)
    endif()
  endif()
endif()
if(NOT configured)
  set(node_dev "")
  if(NODE_DEV_DIR)
    set(node_dev -DHWID_NODE_DEV_DIR=${NODE_DEV_DIR})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} ${node_dev}
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${PRESET} --target ${TARGET}
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
