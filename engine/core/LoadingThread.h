// A loading thread: work that runs beside what its caller does meanwhile (the window and the renderer
// being made), so that the two overlap, and that is over when join() returns.
//
// The log and the trace are written from one thread. What the work reports on its way (its log lines,
// and what an observer passes on through ReportInOrder) is kept and handed on by join(), on the joining
// thread and in the order it was reported, so that everything reads as if the work had run there, at
// the join. In a browser, where the page has one thread, the work itself runs in join().
//
//     LoadingThread loading([&] { LoadTheGame(); });
//     OpenTheWindow();
//     loading.join();   // the game's log lines and notifications follow the window's
#pragma once

#include <functional>
#include <utility>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace lf {

class LoadingThread {
public:
    explicit LoadingThread(std::function<void()> work);
    // Joins, if join() was not called.
    ~LoadingThread();
    LoadingThread(const LoadingThread&) = delete;
    LoadingThread& operator=(const LoadingThread&) = delete;

    // Waits for the work to end, then runs what it reported, in order. Once only.
    void join();

    // Whether the calling thread is a loading thread's: its reports wait for the join.
    static bool holdsReports();
    // Keeps `report` for the join of the calling thread's loading thread (holdsReports() must be true).
    static void holdReport(std::function<void()> report);

private:
    std::function<void()> work_;
    std::vector<std::function<void()>> reports_;
    bool joined_ = false;
#ifndef __EMSCRIPTEN__
    std::thread thread_;
#endif
};

// Runs `report` now, or at the join when called from a loading thread's work.
template <class Report>
void ReportInOrder(Report&& report) {
    if (LoadingThread::holdsReports()) {
        LoadingThread::holdReport(std::forward<Report>(report));
    } else {
        report();
    }
}

}  // namespace lf
