# Drops a script's comments and indentation, which only its reader needs: the page serves its own scripts
# without them. A comment here is a line of its own or follows a statement's semicolon; a string never spans
# lines (the page's scripts keep to that). Included, it gives lean_script(VARIABLE); run, it copies:
# cmake -DFROM=app/web/offline.js -DTO=build/web/offline.js -P app/web/lean_script.cmake
function(lean_script variable)
  set(text "\n${${variable}}")
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE ";[ \t]+//[^\n]*" ";" text "${text}")
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  string(REGEX REPLACE "^\n" "" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(READ ${FROM} script)
  lean_script(script)
  file(WRITE ${TO} "${script}")
endif()
