#pragma once
// std::function without the rest of <functional>. Under libstdc++ in C++20, <functional> also
// brings the searchers, the hash maps, the vector and the sorting algorithms (about 20k
// preprocessed lines on top of <string>); headers that only hold or take a std::function
// include this instead. Other standard libraries get the whole <functional>.
#include <version>  // names the standard library in use

#if defined(__GLIBCXX__) && __has_include(<bits/std_function.h>)
#include <bits/std_function.h>
#else
#include <functional>
#endif
