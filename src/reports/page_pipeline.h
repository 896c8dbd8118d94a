// A streamed build's pages handed to a sink on a second thread: the next page's rows are read
// while the previous one is drawn and written. A few pages wait at most, so memory stays flat.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "reports/report_table.h"

namespace orv::reports {

class PagePipeline : public PageSink {
 public:
  // `next` must be safe to call from another thread than the one building the report.
  explicit PagePipeline(PageSink& next, size_t waiting = 4);
  ~PagePipeline() override;   // finishes
  PagePipeline(const PagePipeline&) = delete;
  PagePipeline& operator=(const PagePipeline&) = delete;

  void page(const ReportTable& rows, bool last) override;   // a copy of the page goes on
  // Returns once every page handed over has reached `next`.
  void finish();

 private:
  void run();

  PageSink& next_;
  const size_t waiting_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<ReportTable, bool>> pages_;
  bool closing_ = false;
  std::thread worker_;
};

}  // namespace orv::reports
