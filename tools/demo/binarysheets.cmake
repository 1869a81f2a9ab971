# Turns every ".plist" sprite sheet below ASSETS into the binary ".tpb" sheet that the client
# reads from its packages (".plist" sheets are only read as loose files), and drops the plist.
#     cmake -DRESPACK=... -DASSETS=... -P binarysheets.cmake
file(GLOB_RECURSE sheets "${ASSETS}/*.plist")
foreach(sheet IN LISTS sheets)
  string(REGEX REPLACE "\\.plist$" ".tpb" binary "${sheet}")
  execute_process(COMMAND "${RESPACK}" tpb "${sheet}" "${binary}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "respack tpb failed for ${sheet}")
  endif()
  file(REMOVE "${sheet}")
endforeach()
