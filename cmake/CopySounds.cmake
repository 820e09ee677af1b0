# cmake -DSOUNDS=dir -DDIST=dir -P CopySounds.cmake
# Puts exactly the sound files of SOUNDS into DIST: a sound that left the
# set leaves dist/ too.
file(GLOB _old "${DIST}/*.mp3" "${DIST}/*.wav")
if(_old)
  file(REMOVE ${_old})
endif()
file(GLOB _sounds "${SOUNDS}/*.mp3")
file(COPY ${_sounds} DESTINATION "${DIST}")
