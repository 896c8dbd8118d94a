// Reads one member of a zip file (an .xlsx) in the test process: the central directory gives
// the member's local header, whose data is stored or deflated (zlib, raw). No outside program,
// so the read-back of a sheet always runs.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::test {

inline uint32_t zipLe(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<size_t>(i)));
  return v;
}

// The member's bytes; empty when the file or the member is missing or damaged.
inline std::string readZipMember(const std::string& path, const std::string& member) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string zip = all.str();
  const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos || end + 22 > zip.size()) return {};
  size_t at = zipLe(zip, end + 16, 4);
  const uint32_t entries = zipLe(zip, end + 10, 2);
  for (uint32_t i = 0; i < entries && at + 46 <= zip.size(); ++i) {
    const uint32_t method = zipLe(zip, at + 10, 2), packed = zipLe(zip, at + 20, 4), size = zipLe(zip, at + 24, 4);
    const uint32_t nameLength = zipLe(zip, at + 28, 2), extra = zipLe(zip, at + 30, 2), comment = zipLe(zip, at + 32, 2);
    const uint32_t local = zipLe(zip, at + 42, 4);
    if (zip.compare(at + 46, nameLength, member) == 0 && nameLength == member.size()) {
      const size_t data = local + 30 + zipLe(zip, local + 26, 2) + zipLe(zip, local + 28, 2);
      if (data + packed > zip.size()) return {};
      if (method == 0) return zip.substr(data, packed);
      std::string out(size, '\0');
      z_stream z{};
      if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
      z.avail_in = packed;
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = size;
      const int rc = inflate(&z, Z_FINISH);
      inflateEnd(&z);
      return rc == Z_STREAM_END ? out : std::string();
    }
    at += 46 + nameLength + extra + comment;
  }
  return {};
}

}  // namespace orv::test
