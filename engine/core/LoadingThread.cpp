// The loading thread and the reports it holds for its join.
#include "LoadingThread.h"

namespace lf {
namespace {

// The reports of the loading thread this thread runs the work of; null on any other thread.
thread_local std::vector<std::function<void()>>* t_reports = nullptr;

void RunHoldingReports(const std::function<void()>& work, std::vector<std::function<void()>>& reports) {
    t_reports = &reports;
    work();
    t_reports = nullptr;
}

}  // namespace

LoadingThread::LoadingThread(std::function<void()> work) : work_(std::move(work)) {
#ifndef __EMSCRIPTEN__
    thread_ = std::thread(RunHoldingReports, std::cref(work_), std::ref(reports_));
#endif
}

LoadingThread::~LoadingThread() {
    join();
}

void LoadingThread::join() {
    if (joined_) return;
    joined_ = true;
#ifdef __EMSCRIPTEN__
    RunHoldingReports(work_, reports_);
#else
    thread_.join();
#endif
    for (std::function<void()>& report : reports_) report();
    reports_.clear();
}

bool LoadingThread::holdsReports() {
    return t_reports != nullptr;
}

void LoadingThread::holdReport(std::function<void()> report) {
    t_reports->push_back(std::move(report));
}

}  // namespace lf
