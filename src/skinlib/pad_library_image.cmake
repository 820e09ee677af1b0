# cmake -DINPUT=linked.dll -DOUTPUT=image.dll -DLENGTH=n -P pad_library_image.cmake
#
# Copies the stripped library to OUTPUT and lengthens it with zeros to exactly
# LENGTH bytes. Fails when the library is larger than that.
file(SIZE ${INPUT} size)
if(size GREATER LENGTH)
  message(FATAL_ERROR "SkinH_EL.dll is ${size} bytes stripped, more than its image of ${LENGTH} bytes")
endif()
message(STATUS "SkinH_EL.dll: ${size} bytes stripped, padded to ${LENGTH}")
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(COPY_FILE ${INPUT} ${OUTPUT}.part)
execute_process(COMMAND truncate -s ${LENGTH} ${OUTPUT}.part RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not lengthen ${OUTPUT}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
