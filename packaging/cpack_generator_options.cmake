# Read by CPack for each generator: the .debs install under /usr, the
# archives hold a relocatable tree.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Each package's summary is the first line of its own description.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
