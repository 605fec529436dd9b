// The unit the tests' precompiled header is made with (tests/CMakeLists.txt); it holds nothing.
