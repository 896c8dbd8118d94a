// The trimming copy through its function: the table of cases, the refusals that keep the
// source safe, errors of the files, and 64-bit counts.
#include "edge_cases.h"
#include "temp_folder.h"
#include "trim_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace trimcopy::testing {
namespace {

namespace fs = std::filesystem;

// Records every count the loop reports; the wanted size may change after a given block.
class RecordingProgress : public CopyProgress {
 public:
  // The wanted size starts here and changes only when onBlock writes through its reference.
  explicit RecordingProgress(std::int64_t wanted) : wanted_(wanted) {}
  // Returns the live member, so a change made by onBlock after one block is what the copy sees
  // when it next asks, as WantedSizeIsReadAfreshAtEveryBlock relies on.
  std::int64_t wantedSize() override { return wanted_; }
  // The bar figure is computed before onBlock runs, so it uses the wanted size as it stood for
  // this block; a change shows only from the next block on.
  void blockCopied(std::int64_t bytesCopied) override {
    counts.push_back(bytesCopied);
    bars.push_back(progressPercent(bytesCopied, wanted_));
    if (onBlock) onBlock(bytesCopied, wanted_);
  }
  std::vector<std::int64_t> counts;
  std::vector<int> bars;
  // Receives the count and a reference to the wanted size, letting a test move the stopping point
  // mid-copy; when left empty it is skipped.
  std::function<void(std::int64_t, std::int64_t&)> onBlock;

 private:
  std::int64_t wanted_;
};

class EdgeCaseTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCaseTest, NewFileHoldsTheLeadingWholeBlocks) {
  const EdgeCase& c = GetParam();
  TempFolder dir;
  const std::string source = patternBytes(c.sourceSize);
  writeFile(dir / "source.bin", source);
  RecordingProgress progress(c.wantedSize);

  const CopyResult result = copyLeadingBlocks(dir / "source.bin", dir / "new.bin", progress);

  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(result.bytesCopied, c.expectedSize);
  EXPECT_EQ(readFile(dir / "new.bin"), source.substr(0, c.expectedSize));
  EXPECT_EQ(readFile(dir / "source.bin"), source);
  std::vector<std::int64_t> everyBlock;
  // Expected counts are one per whole block up to the expected size: with 1024-byte blocks, 4096
  // gives 1024, 2048, 3072, 4096, while an empty source gives an empty list.
  for (std::int64_t n = kBlockSize; n <= c.expectedSize; n += kBlockSize) everyBlock.push_back(n);
  EXPECT_EQ(progress.counts, everyBlock);
  // With no block copied the bar list is empty and 0 stands in, matching the table's expectedBar
  // of 0 for that case.
  EXPECT_EQ(progress.bars.empty() ? 0 : progress.bars.back(), c.expectedBar);
}

// Each case's name becomes the test name, so names in the table must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Table, EdgeCaseTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files are read and written a megabyte at a time: copies that stop inside a chunk, at its
// end, or run over several keep the block rule.
constexpr std::int64_t kMiB = 1 << 20;
// In the first row 1 MiB + 3072 is a whole number of blocks inside the second chunk, so copying
// stops there; in the third a wanted size of 7 is never met and the copy runs to the last whole
// block, 2 MiB + 1024, with the bar capped at 100; in the last the 1023-byte tail is dropped and 2
// MiB of 4 MiB gives 50.
const EdgeCase kChunkCases[] = {
    {"StopsInsideTheSecondChunk", 3 * kMiB + 5000, kMiB + 3072, kMiB + 3072, 100},
    {"StopsAtTheEndOfAChunk", 2 * kMiB, kMiB, kMiB, 100},
    {"WholeBlocksOfSeveralChunks", 2 * kMiB + 1500, 7, 2 * kMiB + 1024, 100},
    {"ShortTailAfterWholeChunks", 2 * kMiB + 1023, 4 * kMiB, 2 * kMiB, 50},
};
INSTANTIATE_TEST_SUITE_P(Chunks, EdgeCaseTest, ::testing::ValuesIn(kChunkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The target starts at 20000 bytes, longer than the copy, so equal contents also show it was
// truncated rather than overwritten in place.
TEST(CopyTest, ExistingNewFileIsReplaced) {
  TempFolder dir;
  writeFile(dir / "source.bin", patternBytes(4096));
  writeFile(dir / "new.bin", std::string(20000, 'x'));
  FixedSize progress(4096);
  ASSERT_TRUE(copyLeadingBlocks(dir / "source.bin", dir / "new.bin", progress).ok());
  EXPECT_EQ(readFile(dir / "new.bin"), patternBytes(4096));
}

TEST(CopyTest, WantedSizeIsReadAfreshAtEveryBlock) {
  TempFolder dir;
  writeFile(dir / "source.bin", patternBytes(10240));
  RecordingProgress progress(3000);   // never reached on its own
  // Fires after the second block and raises the wanted size to 4096; the copy then stops when its
  // count reaches 4096 instead of running on to the end at 10240.
  progress.onBlock = [](std::int64_t count, std::int64_t& wanted) {
    if (count == 2048) wanted = 4096;
  };
  const CopyResult result = copyLeadingBlocks(dir / "source.bin", dir / "new.bin", progress);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(fs::file_size(dir / "new.bin"), 4096u);
}

TEST(CopyTest, BarFigureRoundsToNearestAndStopsAtFull) {
  struct Row { std::int64_t count, wanted; int bar; };
  // 1024 of 3000 is 34.1 and rounds to 34; counts past the wanted size stay at 100; a zero or
  // negative wanted size gives 0; the last row checks that 64-bit counts are not cut, since 2^32
  // of 2^33 is 50.
  const Row rows[] = {
      {1024, 3000, 34}, {2048, 3000, 68}, {3072, 3000, 100}, {10240, 3000, 100},
      {1024, 40960, 2},   // 2.5: ties go to the even neighbour
      {3072, 40960, 8},   // 7.5
      {0, 4096, 0}, {1024, 0, 0}, {1024, -5, 0},
      {std::int64_t{1} << 32, std::int64_t{1} << 33, 50},
  };
  for (const Row& r : rows)
    EXPECT_EQ(progressPercent(r.count, r.wanted), r.bar) << r.count << " / " << r.wanted;
}

// --- refusals: the source is never touched -------------------------------------------------

class SameFileTest : public ::testing::TestWithParam<const char*> {};

// Each parameter spells the source a different way as the new file; every spelling must be refused
// as the same file and leave the source's bytes as written.
TEST_P(SameFileTest, SourceItselfIsRefusedAndKept) {
  TempFolder dir;
  fs::create_directories(dir / "sub");
  const std::string source = patternBytes(10240);
  writeFile(dir / "source.bin", source);
  const std::string how = GetParam();
  fs::path newFile = dir / "source.bin";
  if (how == "dotted") newFile = dir / "sub" / ".." / "." / "source.bin";
  // Relative to the current working directory, so the two paths differ in text while naming the
  // same file.
  if (how == "relative") newFile = fs::relative(dir / "source.bin");
  if (how == "symlink" || how == "hardlink") {
    newFile = dir / "sub" / "link.bin";
    std::error_code ec;
    if (how == "symlink") fs::create_symlink(dir / "source.bin", newFile, ec);
    else fs::create_hard_link(dir / "source.bin", newFile, ec);
    // Creating links can fail on some systems or file systems; the case is then skipped rather
    // than failed.
    if (ec) GTEST_SKIP() << "links cannot be made here: " << ec.message();
  }
  FixedSize progress(4096);
  const CopyResult result = copyLeadingBlocks(dir / "source.bin", newFile, progress);
  EXPECT_EQ(result.status, CopyStatus::SameFile);
  EXPECT_NE(result.message.find("işlem yapılacak dosyanın kendisi olamaz"), std::string::npos);
  EXPECT_EQ(readFile(dir / "source.bin"), source);
}

INSTANTIATE_TEST_SUITE_P(Ways, SameFileTest,
                         ::testing::Values("samePath", "dotted", "relative", "symlink",
                                           "hardlink"));

TEST(CopyTest, WantedSizeOfZeroOrLessIsRefused) {
  TempFolder dir;
  writeFile(dir / "source.bin", patternBytes(4096));
  // Each value must be refused before the new file is opened, since new.bin must not exist after
  // any of them.
  for (std::int64_t wanted : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{-1024}}) {
    FixedSize progress(wanted);
    const CopyResult result = copyLeadingBlocks(dir / "source.bin", dir / "new.bin", progress);
    EXPECT_EQ(result.status, CopyStatus::WantedSizeNotPositive) << wanted;
    EXPECT_EQ(result.message, "İstenilen dosya boyu sıfırdan büyük olmalıdır.");
    EXPECT_FALSE(fs::exists(dir / "new.bin"));
  }
}

TEST(CopyTest, MissingSourceAndEmptyNameAreReportedWithoutCreatingAFile) {
  TempFolder dir;
  FixedSize progress(4096);
  CopyResult result = copyLeadingBlocks(dir / "none.bin", dir / "new.bin", progress);
  EXPECT_EQ(result.status, CopyStatus::SourceMissing);
  // The message names the missing path, so the user can see which name failed.
  EXPECT_NE(result.message.find("none.bin"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "new.bin"));

  writeFile(dir / "source.bin", patternBytes(4096));
  // An empty path with an existing source checks the empty-name refusal on its own.
  result = copyLeadingBlocks(dir / "source.bin", fs::path(), progress);
  EXPECT_EQ(result.status, CopyStatus::NewFileNameEmpty);
  EXPECT_EQ(result.message, "Yeni dosya adı boş olamaz.");
}

TEST(CopyTest, NewFileThatCannotBeCreatedIsReported) {
  TempFolder dir;
  writeFile(dir / "source.bin", patternBytes(4096));
  FixedSize progress(4096);
  // The parent folder does not exist, so opening the new file fails while the source is fine.
  const CopyResult result =
      copyLeadingBlocks(dir / "source.bin", dir / "no-such-folder" / "new.bin", progress);
  EXPECT_EQ(result.status, CopyStatus::TargetOpenFailed);
  EXPECT_NE(result.message.find("Yeni dosya oluşturulamadı"), std::string::npos);
}

// A source the program may not write to still copies: it is opened for reading only. As the
// superuser permissions do not bind, so the file is also made immutable where that works.
TEST(CopyTest, WriteProtectedSourceCopies) {
  TempFolder dir;
  const fs::path source = dir / "source.bin";
  writeFile(source, patternBytes(4096));
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  bool immutable = false;
#ifdef __linux__
  if (geteuid() == 0)
    immutable = std::system(("chattr +i '" + source.string() + "' 2>/dev/null").c_str()) == 0;
#endif
  FixedSize progress(4096);
  const CopyResult result = copyLeadingBlocks(source, dir / "new.bin", progress);
  // The immutable flag is cleared before any assertion can return early, so the temp folder can
  // still be removed afterwards.
  if (immutable) std::system(("chattr -i '" + source.string() + "'").c_str());
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(readFile(dir / "new.bin"), patternBytes(4096));
}

#ifdef __linux__
TEST(CopyTest, WriteErrorIsReported) {
  TempFolder dir;
  writeFile(dir / "source.bin", patternBytes(65536));
  FixedSize progress(65536);
  // /dev/full opens without error but rejects every write, so this reaches the write path rather
  // than the open check; the message quotes the target path.
  const CopyResult result = copyLeadingBlocks(dir / "source.bin", "/dev/full", progress);
  EXPECT_EQ(result.status, CopyStatus::WriteFailed);
  EXPECT_EQ(result.message, "Yeni dosyaya yazılamadı: \"/dev/full\"");
}
#endif

// --- the block loop over fakes: errors mid-way and counts beyond 32 bits --------------------

class CountingSource : public BlockSource {
 public:
  // Serves a fixed count of full blocks, then End; with failAtBlock set, it returns Error once
  // that many blocks have been served, and -1 never matches.
  CountingSource(std::int64_t blocks, std::int64_t failAtBlock = -1)
      : blocks_(blocks), failAt_(failAtBlock) {}
  ReadOutcome readBlock(const char*& block) override {
    // The out pointer is set even on Error and End, always to the same zero-filled buffer.
    block = block_;
    // The failure check comes first, so a failAtBlock equal to the block count gives Error instead
    // of End.
    if (read_ == failAt_) return ReadOutcome::Error;
    if (read_ == blocks_) return ReadOutcome::End;
    ++read_;
    return ReadOutcome::FullBlock;
  }

 private:
  std::int64_t blocks_, failAt_, read_ = 0;
  char block_[kBlockSize] = {};
};

class CountingSink : public BlockSink {
 public:
  // failAtBlock counts successful writes: with 2, two writes succeed and the third returns false;
  // -1 never fails.
  explicit CountingSink(std::int64_t failAtBlock = -1) : failAt_(failAtBlock) {}
  bool writeBlock(const char*) override {
    if (written == failAt_) return false;
    ++written;
    return true;
  }
  bool finish() override {
    // Lets the tests check that the sink was closed even when the copy ended on an error.
    finished = true;
    return true;
  }
  std::int64_t written = 0;
  bool finished = false;

 private:
  std::int64_t failAt_;
};

TEST(CopyBlocksTest, ErrorsEndTheCopyAndKeepTheBlocksWritten) {
  {
    // Three blocks are read and written before the read error, so 3072 bytes are reported and the
    // sink is still finished.
    CountingSource source(10, /*failAtBlock=*/3);
    CountingSink sink;
    FixedSize progress(10240);
    const CopyResult result = copyBlocks(source, sink, progress);
    EXPECT_EQ(result.status, CopyStatus::ReadFailed);
    EXPECT_EQ(result.bytesCopied, 3072);
    EXPECT_EQ(sink.written, 3);
    EXPECT_TRUE(sink.finished);
  }
  {
    CountingSource source(10);
    // The third write fails and is not counted, so bytesCopied is 2048.
    CountingSink sink(/*failAtBlock=*/2);
    FixedSize progress(10240);
    const CopyResult result = copyBlocks(source, sink, progress);
    EXPECT_EQ(result.status, CopyStatus::WriteFailed);
    EXPECT_EQ(result.bytesCopied, 2048);
    EXPECT_TRUE(sink.finished);
  }
}

TEST(CopyBlocksTest, CountsGoBeyondTwoGibibytes) {
  const std::int64_t twoGiB = std::int64_t{1} << 31;
  // 2^31 + 3072 overflows a signed 32-bit count; the source has 100 blocks to spare, so the copy
  // must stop on reaching the wanted size, after 2097155 blocks.
  const std::int64_t wanted = twoGiB + 3 * kBlockSize;
  CountingSource source(wanted / kBlockSize + 100);
  CountingSink sink;
  RecordingProgress progress(wanted);
  const CopyResult result = copyBlocks(source, sink, progress);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.bytesCopied, wanted);
  EXPECT_EQ(sink.written, wanted / kBlockSize);
  EXPECT_EQ(progress.bars.back(), 100);
}

}  // namespace
}  // namespace trimcopy::testing
