# Finds the JDK, as ZO_JDK. Its jni.h does not depend on the processor, so it serves the cross build too.
find_path(ZO_JDK include/jni.h HINTS ENV JAVA_HOME PATHS /usr/lib/jvm/default-java NO_CMAKE_FIND_ROOT_PATH REQUIRED)
