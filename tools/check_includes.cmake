# The floors of the house, checked on the include lines: a lower floor never includes a higher
# one. Run as `cmake -DSRC=<folder> -P tools/check_includes.cmake`; prints each offending line
# and fails when there is one.
#
#   core (every folder of src/ but render, screens, desktop, ui, programs): no Qt, no render,
#        no screens; assets includes nothing of depreciation (depreciation works on cards)
#   render: no widgets or printers (QtWidgets, QtPrintSupport), no screens
#   programs/cli: no screens, no widgets
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P check_includes.cmake")
endif()

set(faults 0)

# Reports every include of FILE that matches PATTERN, naming RULE.
function(refuse file pattern rule)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      file(RELATIVE_PATH rel "${SRC}" "${file}")
      message(STATUS "${rel}: ${line}  (${rule})")
      math(EXPR n "${faults} + 1")
      set(faults ${n} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE sources "${SRC}/*.h" "${SRC}/*.cpp")
foreach(f IN LISTS sources)
  file(RELATIVE_PATH rel "${SRC}" "${f}")
  if(rel MATCHES "^programs/cli/")
    refuse("${f}" "[\"<][a-z_]+/screens/|<QtWidgets|<QWidget|<QApplication>|<QPrinter" "the command line links no widgets")
  elseif(rel MATCHES "^programs/")
    continue()
  elseif(rel MATCHES "^render/")
    refuse("${f}" "[\"<][a-z_]+/screens/|[\"<](ui|desktop)/|<QtWidgets|<QWidget|<QApplication>|<QPrinter|<QtPrintSupport" "render is below the widgets")
  elseif(rel MATCHES "/screens/|^ui/|^desktop/")
    continue()
  else()
    refuse("${f}" "<Q[A-Za-z]*>|<Qt[A-Za-z]+/|\"(render|ui|desktop)/|[\"<][a-z_]+/screens/" "the core includes no Qt, render or screens")
    if(rel MATCHES "^assets/")
      refuse("${f}" "\"depreciation/" "assets is below depreciation")
    endif()
  endif()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) from a lower floor to a higher one")
endif()
message(STATUS "floors kept")
