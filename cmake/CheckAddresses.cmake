# Refuses product and maker addresses that the program could not carry: each becomes a C
# string literal, and the referrer page that holds them (the product address twice, the
# maker's once) must fit its 4096-byte buffer with its terminator.
set(_quellar_page_header ${CMAKE_CURRENT_LIST_DIR}/../src/about/ReferrerPage.h)
file(STRINGS ${_quellar_page_header} _quellar_own_line REGEX "kReferrerPageOwnBytes = [0-9]+;")
string(REGEX MATCH "[0-9]+" _quellar_own_bytes "${_quellar_own_line}")
if(NOT _quellar_own_bytes)
  message(FATAL_ERROR "kReferrerPageOwnBytes not found in ${_quellar_page_header}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_quellar_page_header})

foreach(_quellar_setting QUELLAR_PRODUCT_URL QUELLAR_MAKER_URL)
  if("${${_quellar_setting}}" STREQUAL "")
    message(FATAL_ERROR "${_quellar_setting} is empty: give it an absolute web address")
  endif()
  if("${${_quellar_setting}}" MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${_quellar_setting} holds a double quote or a backslash, which a web address never needs: "
                        "\"${${_quellar_setting}}\"")
  endif()
endforeach()

string(LENGTH "${QUELLAR_PRODUCT_URL}" _quellar_product_length)
string(LENGTH "${QUELLAR_MAKER_URL}" _quellar_maker_length)
math(EXPR _quellar_page_length "${_quellar_own_bytes} + 2 * ${_quellar_product_length} + ${_quellar_maker_length}")
if(_quellar_page_length GREATER 4095)
  math(EXPR _quellar_over "${_quellar_page_length} - 4095")
  message(FATAL_ERROR "The referrer page for these addresses would need ${_quellar_page_length} characters, "
                      "${_quellar_over} more than its 4096-byte buffer holds with the terminator: shorten "
                      "QUELLAR_PRODUCT_URL (counted twice) or QUELLAR_MAKER_URL.")
endif()
