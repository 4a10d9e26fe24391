# vorkal_library(name deps...): a static library of every .cpp/.h in a source folder.
function(vorkal_library name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# vorkal_rules(name [file ...] [LINKS lib ...]): the rules of a subsystem's folder, one line of its
# CMakeLists.txt below the line that makes the folder's library `name`. The rules become a library of
# their own, <name>_reglas: every reglas*.cpp/.h of the folder and the files named (base names:
# "diskette" is diskette.cpp and diskette.h), taken out of `name`, which links it. It links the domain
# (and the libraries after LINKS) and no widgets: vorkal_forbid_widgets fails the configuration when it
# links them and stops the build of a rule file that includes a widget header. The rule tests of
# tests/<folder> link it alone (tests/CMakeLists.txt).
function(vorkal_rules name)
  cmake_parse_arguments(PARSE_ARGV 1 _r "" "" "LINKS")
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/reglas*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reglas*.h)
  foreach(_f ${_r_UNPARSED_ARGUMENTS})
    foreach(_ext cpp h)
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_f}.${_ext})
        message(FATAL_ERROR "vorkal_rules(${name}): ${CMAKE_CURRENT_SOURCE_DIR}/${_f}.${_ext} does not exist")
      endif()
      list(APPEND _src ${CMAKE_CURRENT_SOURCE_DIR}/${_f}.${_ext})
    endforeach()
  endforeach()
  add_library(${name}_reglas STATIC ${_src})
  target_include_directories(${name}_reglas PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name}_reglas PUBLIC vorkal_core ${_r_LINKS})
  vorkal_forbid_widgets(${name}_reglas)

  get_target_property(_window ${name} SOURCES)
  list(REMOVE_ITEM _window ${_src})
  set_property(TARGET ${name} PROPERTY SOURCES ${_window})
  target_link_libraries(${name} PUBLIC ${name}_reglas)
endfunction()

# vorkal_forbid_widgets(target): the configuration fails when the target links Qt Widgets (or a Qt
# module built on it), directly or through any library it links, and a source of the target that includes
# a header of those modules (<QtWidgets/QWidget>, or a platform/ui header) does not compile. The domain
# library, the rules libraries and their tests use it: they build, run and are tested without widgets.
function(vorkal_forbid_widgets target)
  # Every header of those modules includes its module's global header first; the target finds the guard's
  # copy of it, which stops the compilation. (<QWidget> itself is not on the path of a target that does
  # not link the module.) The headers of the layers built on widgets (platform/ui, platform/report,
  # shell) are found as guards too, even those that include no widget header themselves.
  _vorkal_widget_layer_guards()
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/widgets-guard
                             ${CMAKE_BINARY_DIR}/widgets-guard)
  set(_seen "")
  set(_queue ${target})
  set(_path_${target} ${target})
  while(_queue)
    list(POP_FRONT _queue _t)
    if(_t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t MATCHES "^Qt[0-9]*::(Widgets|PrintSupport|OpenGLWidgets)$")
      message(FATAL_ERROR "${target} must not link Qt Widgets, but links ${_t} (${_path_${_t}})")
    endif()
    if(NOT TARGET ${_t})
      continue()
    endif()
    get_target_property(_imported ${_t} IMPORTED)
    set(_libs "")
    get_target_property(_iface ${_t} INTERFACE_LINK_LIBRARIES)
    if(_iface)
      list(APPEND _libs ${_iface})
    endif()
    if(NOT _imported)
      get_target_property(_type ${_t} TYPE)
      if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_direct ${_t} LINK_LIBRARIES)
        if(_direct)
          list(APPEND _libs ${_direct})
        endif()
      endif()
    endif()
    foreach(_l ${_libs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
      if(_l MATCHES "^\\$<" OR _l STREQUAL "")
        continue()
      endif()
      if(NOT DEFINED _path_${_l})
        set(_path_${_l} "${_path_${_t}} -> ${_l}")
      endif()
      list(APPEND _queue ${_l})
    endforeach()
  endwhile()
endfunction()

# Writes, once per configuration, a header in build/widgets-guard for each header of the layers built on
# widgets, under the same name (platform/ui/msgbox.h ...), that stops the compilation.
function(_vorkal_widget_layer_guards)
  get_property(_done GLOBAL PROPERTY VORKAL_WIDGET_LAYER_GUARDS)
  if(_done)
    return()
  endif()
  set_property(GLOBAL PROPERTY VORKAL_WIDGET_LAYER_GUARDS TRUE)
  set(_dir ${CMAKE_BINARY_DIR}/widgets-guard)
  file(REMOVE_RECURSE ${_dir})
  set(_src ${PROJECT_SOURCE_DIR}/src)
  file(GLOB _headers CONFIGURE_DEPENDS ${_src}/platform/ui/*.h ${_src}/platform/report/*.h ${_src}/shell/*.h)
  foreach(_h ${_headers})
    file(RELATIVE_PATH _rel ${_src} ${_h})
    file(WRITE ${_dir}/${_rel}
         "#error \"${_rel} belongs to a layer built on widgets, which this library does not link\"\n")
  endforeach()
endfunction()
