# Turns every ".plist" sprite sheet below ASSETS into the binary ".tpb" sheet that the client
# reads from its packages (".plist" sheets are only read as loose files), and drops the plist.
#     cmake -DRESPACK=... -DASSETS=... -P binarysheets.cmake
file(GLOB_RECURSE sheets "${ASSETS}/*.plist")
foreach(sheet IN LISTS sheets)
  # Other property lists (particle settings) stay as they are.
  file(STRINGS "${sheet}" frames REGEX "<key>frames</key>" LIMIT_COUNT 1)
  if(NOT frames)
    continue()
  endif()
  string(REGEX REPLACE "\\.plist$" ".tpb" binary "${sheet}")
  execute_process(COMMAND "${RESPACK}" tpb "${sheet}" "${binary}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "respack tpb failed for ${sheet}")
  endif()
  file(REMOVE "${sheet}")
endforeach()

# Skeletal-animation atlases likewise: the client reads an XML atlas only as a loose file
# and finds the binary ".xbin" twin in the packages.
file(GLOB_RECURSE atlases "${ASSETS}/*_texture.xml")
foreach(atlas IN LISTS atlases)
  string(REGEX REPLACE "\\.xml$" ".xbin" binary "${atlas}")
  execute_process(COMMAND "${RESPACK}" xbin "${atlas}" "${binary}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "respack xbin failed for ${atlas}")
  endif()
  file(REMOVE "${atlas}")
endforeach()
