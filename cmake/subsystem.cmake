# pellam_subsystem(name): a subsystem folder's classes go into the object library pellam_<name>
# (which the unit tests link), its *_exports.cpp files only into libpellam.so.
function(pellam_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(exports ${sources})
  list(FILTER sources EXCLUDE REGEX "_exports\\.cpp$")
  list(FILTER exports INCLUDE REGEX "_exports\\.cpp$")
  add_library(pellam_${name} OBJECT ${sources})
  target_sources(pellam PRIVATE $<TARGET_OBJECTS:pellam_${name}> ${exports})
endfunction()
