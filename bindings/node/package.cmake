# The npm package, build/npm/hwid-<version>.tgz: the JavaScript entries, the
# declarations, and the addons of the three platforms (this tree's, and the
# Windows trees' next to it, which the target builds first), packed by npm.
get_filename_component(npm_out ${HWID_NPM_TARBALL} DIRECTORY)
set(stage ${CMAKE_BINARY_DIR}/npm-package)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/package.json.in ${stage}.json @ONLY)
set(windows_addons)
foreach(tree IN LISTS HWID_WINDOWS_TREES)
  string(REPLACE ":" ";" tree ${tree})
  list(GET tree 0 preset)
  list(GET tree 1 platform)
  # The Windows tree (configured first if it is not, with the same
  # packages) brings its addon up to date.
  add_custom_target(hwid_node_${platform}
    COMMAND ${CMAKE_COMMAND} -DPRESET=${preset} -DTARGET=hwid_node
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DNODE_DEV_DIR=${HWID_NODE_DEV_DIR}
            -P ${HWID_WINDOWS_TARGET_SCRIPT}
    VERBATIM)
  list(APPEND windows_addons
       ${platform}=${PROJECT_SOURCE_DIR}/build/${preset}/node/${platform}/hwid.node)
endforeach()
add_custom_target(npm_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage} ${npm_out}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/hwid.js
          ${CMAKE_CURRENT_SOURCE_DIR}/hwid.mjs ${CMAKE_CURRENT_SOURCE_DIR}/hwid.d.ts
          ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy ${stage}.json ${stage}/package.json
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} "-DADDONS=${HWID_NODE_PLATFORM}=$<TARGET_FILE:hwid_node>;${windows_addons}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/stage_addons.cmake
  # Reproducible: the files' times fixed, as the other packages' are.
  COMMAND find ${stage} -exec touch -d @1 {} +
  COMMAND npm pack --silent --pack-destination ${npm_out} ${stage}
  DEPENDS hwid_node hwid_node_win32-ia32 hwid_node_win32-x64
  COMMENT "Packing the npm package into ${npm_out}" VERBATIM)

if(HWID_BUILD_TESTS)
  find_program(HWID_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
  add_test(NAME npm_package_natively
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh ${HWID_NPM_TARBALL}
                   $<TARGET_FILE:machine-id> ${HWID_NODE_DEV_DIR}
                   ${PROJECT_SOURCE_DIR}/licence/testdata ${HWID_MINGW_OBJDUMP})
  set_tests_properties(npm_package_natively PROPERTIES LABELS npm_package SKIP_RETURN_CODE 77)
endif()
