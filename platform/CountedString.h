#pragma once
// A length byte followed by N character bytes, as stored in on-disk records.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N> struct CountedString {
  static_assert(N >= 1 && N <= 255);
  uint8_t Len = 0;
  char Data[N] = {};

  void Set(std::string_view s) {
    Len = static_cast<uint8_t>(std::min<size_t>(s.size(), N));
    std::memcpy(Data, s.data(), Len);
  }
  // Bytes past Len are left as they are, like a Pascal assignment.
  std::string Str() const { return std::string(Data, std::min<int>(Len, N)); }
  CountedString& operator=(std::string_view s) {
    Set(s);
    return *this;
  }
};
