// The written order of a voucher's lines worked out without holding the lines: each line is
// a small key (its side and account as a group, the text of its amount, its building number)
// and the keys are sorted in bounded memory, so a voucher of any size needs the memory of one
// run of keys.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <queue>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "accounting/candidates.h"
#include "data/database.h"

namespace orv::accounting {

// A line in the order of siraAnahtari: its group (account and side), the text of its amount
// (siraTutarMetni, zero-padded), its building number; and what it is built from.
struct SatirAnahtari {
  std::array<char, 24> metin{};
  std::uint32_t sira = 0;
  std::uint32_t grup = 0;
  const Aday* aday = nullptr;
  long long tutar = 0;  // sub-units, 0 or more
};

// The groups of a voucher's lines, an account on one side each, numbered as they first come
// (account * 2, + 1 for the credit side), and the order of keys: the side ("0" debit before
// "1" credit) with the account padded or cut to 20 characters, then the amount's text, then
// the building order.
class SatirGruplari {
 public:
  // The group of the account (trimmed) on its side; `yeni` tells an account's first line.
  std::uint32_t grup(const std::string& hesap, bool alacak, bool& yeni);
  const std::string& hesap(std::uint32_t grup) const { return hesaplar_[grup / 2]; }
  static bool alacak(std::uint32_t grup) { return grup % 2 == 1; }
  // The accounts in the order they first came.
  const std::vector<std::string>& hesaplar() const { return hesaplar_; }

  bool less(const SatirAnahtari& a, const SatirAnahtari& b) const;

  // The key's amount text.
  static void metniKoy(SatirAnahtari& key, const std::string& text);

 private:
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::vector<std::string> hesaplar_, onEkler_;  // the accounts; the side and padded account by group
};

// Sorting more items than should be held at once: runs of `run` items are sorted and written
// to a temporary file, then merged as they are read back. Fewer items than one run are sorted
// in memory and never touch a file. Items are trivially copyable and go to the file as bytes,
// read back by the same process. A temporary file that cannot be made, written or read
// throws db::DbError, so the transaction around the work rolls back and the user is told.
template <typename T, typename Less>
class BoundedSort {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  BoundedSort(Less less, size_t run) : less_(less), run_(std::max<size_t>(run, 2)) { items_.reserve(run_); }

  void add(const T& item) {
    if (items_.size() == run_) spill();
    items_.push_back(item);
  }

  // Each item in order, once.
  template <typename F>
  void each(F&& f) {
    if (!file_) {
      std::sort(items_.begin(), items_.end(), less_);
      for (const T& item : items_) f(item);
      items_.clear();
      return;
    }
    if (!items_.empty()) spill();
    std::vector<T>().swap(items_);
    merge(f);
  }

 private:
  static constexpr size_t kReadAhead = 256;  // items read back at a time from each run

  struct Run {
    long from = 0;  // first item in the file
    size_t left = 0;
    std::vector<T> buffer;
    size_t next = 0;
  };

  [[noreturn]] static void fail(const char* what) {
    throw db::DbError(std::string("Geçici sıralama dosyası ") + what, db::DbError::Cause::DiskFull);
  }

  void spill() {
    if (!file_) file_.reset(std::tmpfile());
    if (!file_) fail("açılamadı");
    std::sort(items_.begin(), items_.end(), less_);
    runs_.push_back(Run{written_, items_.size(), {}, 0});
    if (std::fseek(file_.get(), written_ * static_cast<long>(sizeof(T)), SEEK_SET) != 0 ||
        std::fwrite(items_.data(), sizeof(T), items_.size(), file_.get()) != items_.size())
      fail("yazılamadı");
    written_ += static_cast<long>(items_.size());
    items_.clear();
  }

  bool refill(Run& r) {
    if (r.left == 0) return false;
    const size_t n = std::min(r.left, kReadAhead);
    r.buffer.resize(n);
    if (std::fseek(file_.get(), r.from * static_cast<long>(sizeof(T)), SEEK_SET) != 0 ||
        std::fread(r.buffer.data(), sizeof(T), n, file_.get()) != n)
      fail("okunamadı");
    r.from += static_cast<long>(n);
    r.left -= n;
    r.next = 0;
    return true;
  }

  template <typename F>
  void merge(F& f) {
    auto later = [this](size_t a, size_t b) { return less_(head(b), head(a)); };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heads(later);
    for (size_t i = 0; i < runs_.size(); ++i)
      if (refill(runs_[i])) heads.push(i);
    while (!heads.empty()) {
      const size_t i = heads.top();
      heads.pop();
      Run& r = runs_[i];
      f(r.buffer[r.next]);
      if (++r.next < r.buffer.size() || refill(r)) heads.push(i);
    }
    runs_.clear();
    file_.reset();
  }

  const T& head(size_t run) const { return runs_[run].buffer[runs_[run].next]; }

  Less less_;
  size_t run_;
  std::vector<T> items_;
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> file_;
  long written_ = 0;
  std::vector<Run> runs_;
};

}  // namespace orv::accounting
