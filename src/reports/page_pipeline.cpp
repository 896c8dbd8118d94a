// The second thread of a streamed report's pages.
#include "reports/page_pipeline.h"

namespace orv::reports {

// A waiting count of 0 is raised to 1. worker_ is declared last, so the queue, mutex and flag
// exist before run starts.
PagePipeline::PagePipeline(PageSink& next, size_t waiting)
    : next_(next), waiting_(waiting > 0 ? waiting : 1), worker_([this] { run(); }) {}

PagePipeline::~PagePipeline() { finish(); }

// The page is copied and cut off from streaming before locking. The call blocks while waiting_
// pages are queued.
void PagePipeline::page(const ReportTable& rows, bool last) {
  ReportTable copy = rows;
  copy.streamTo(nullptr);   // the copy goes nowhere by itself
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return pages_.size() < waiting_; });
  pages_.emplace_back(std::move(copy), last);
  changed_.notify_all();
}

void PagePipeline::finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// The lock is released while next_ draws, so the builder can queue more. The loop returns only
// when closing is set and the queue is empty, which lets finish drain every page.
void PagePipeline::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !pages_.empty() || closing_; });
    if (pages_.empty()) return;
    std::pair<ReportTable, bool> page = std::move(pages_.front());
    pages_.pop_front();
    changed_.notify_all();
    lock.unlock();
    next_.page(page.first, page.second);
    lock.lock();
  }
}

}  // namespace orv::reports
