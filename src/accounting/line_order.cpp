// The groups of a voucher's lines and the order of their keys.
#include "accounting/line_order.h"

#include "common/text_helpers.h"

namespace orv::accounting {

std::uint32_t SatirGruplari::grup(const std::string& hesap, bool alacak, bool& yeni) {
  const auto [at, first] = ids_.try_emplace(hesap, static_cast<std::uint32_t>(hesaplar_.size()));
  yeni = first;
  if (first) {
    hesaplar_.push_back(hesap);
    for (const char* side : {"0", "1"}) onEkler_.push_back(side + pad(hesap, " ", 20, PadKind::Right));
  }
  return at->second * 2 + (alacak ? 1 : 0);
}

bool SatirGruplari::less(const SatirAnahtari& a, const SatirAnahtari& b) const {
  const std::string& pa = onEkler_[a.grup];
  const std::string& pb = onEkler_[b.grup];
  if (a.grup != b.grup && pa != pb) {
    if (pa.size() == pb.size()) return pa < pb;
    // Letters of more than one byte: the keys compared as whole texts.
    const std::string ka = pa + a.metin.data(), kb = pb + b.metin.data();
    if (ka != kb) return ka < kb;
    return a.sira < b.sira;
  }
  // One group, or accounts alike in their first 20 characters, which the key cuts to.
  if (const int c = std::memcmp(a.metin.data(), b.metin.data(), a.metin.size()); c != 0) return c < 0;
  return a.sira < b.sira;
}

void SatirGruplari::metniKoy(SatirAnahtari& key, const std::string& text) {
  key.metin.fill('\0');
  std::copy_n(text.begin(), std::min(text.size(), key.metin.size() - 1), key.metin.begin());
}

}  // namespace orv::accounting
