# Writes the page's service worker, FOLDER/sw.js, from TEMPLATE with every other file of FOLDER and its
# SHA-256, served without its comments: the build's version is a hash of that list, so any changed file makes
# a new worker.
# cmake -DFOLDER=build/web -DTEMPLATE=app/web/sw.js.in -P app/web/make_sw.cmake
get_filename_component(FOLDER ${FOLDER} ABSOLUTE)
file(GLOB names LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(FILES "")
set(listing "")
foreach(name IN LISTS names)
  file(SHA256 ${FOLDER}/${name} hash)
  string(APPEND FILES "\n  ['${name}', '${hash}'],")
  string(APPEND listing "${name} ${hash}\n")
endforeach()
set(FILES "[${FILES}\n]")
string(SHA256 VERSION "${listing}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
include(${CMAKE_CURRENT_LIST_DIR}/lean_script.cmake)
file(READ ${TEMPLATE} worker)
lean_script(worker)
file(CONFIGURE OUTPUT ${FOLDER}/sw.js CONTENT "${worker}" @ONLY)
