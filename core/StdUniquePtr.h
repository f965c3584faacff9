#pragma once
// std::unique_ptr and std::make_unique without the rest of <memory>. Under libstdc++ in C++20,
// <memory> also brings the shared pointers with their atomic counts, the raw-storage algorithms
// and the parallel-algorithm declarations (about 10k preprocessed lines on top of the unique
// pointer); headers that only own through a unique_ptr include this instead. Other standard
// libraries get the whole <memory>.
#include <version>  // names the standard library in use

#if defined(__GLIBCXX__) && __has_include(<bits/unique_ptr.h>)
#include <bits/unique_ptr.h>
#else
#include <memory>
#endif
