# The chart built-ins of the script language and their callback object.
target_sources(bazi_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MBaZiParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuiltinsChart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuiltinsLuck.cpp
)
