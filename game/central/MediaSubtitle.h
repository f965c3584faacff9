#pragma once
// A clip's timed subtitle, and the subtitles of one clip key (the program context's table).
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

struct MediaSubtitle {
  float StartSeconds = 0.0f;
  float EndSeconds = 0.0f;
  WideText TextKey;  // made into the shown text by MakeKeyedText
};

struct MediaSubtitleSet {
  NameValue Key;
  DynamicArray<MediaSubtitle> Subtitles;
};
