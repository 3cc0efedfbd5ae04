# Builds the Windows tree PRESET's addon, configuring the tree first when
# it is not, or not with the addon's packages (NODE_DEV_DIR).
set(cache ${SOURCE_DIR}/build/${PRESET}/CMakeCache.txt)
set(configured FALSE)
if(EXISTS ${cache})
  file(STRINGS ${cache} dev_dir REGEX "^HWID_NODE_DEV_DIR:PATH=.+")
  if(dev_dir)
    set(configured TRUE)
  endif()
endif()
if(NOT configured)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} -DHWID_NODE_DEV_DIR=${NODE_DEV_DIR}
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${PRESET} --target hwid_node
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
