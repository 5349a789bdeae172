# Installs the kits component of the build into a fresh folder and checks that the sample kit lands
# with the program's data files, whole: its manifest, an image, a thumbnail and its pictures.
set(prefix ${BUILD_DIR}/install-check-kits)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component kits --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install --component kits failed")
endif()
set(kit "${prefix}/share/albumora/Sample Kit.tessakit")
foreach(file Manifest.json Images/rose-stripes.png Thumbnails/rose-stripes_thumbnail.png Kit_Preview.png Artist.jpg)
  if(NOT EXISTS "${kit}/${file}")
    message(FATAL_ERROR "the sample kit was installed without ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefix})
