#pragma once
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

// Runs job(0) .. job(n - 1), several at a time on threads of their own, and
// returns when all have run. Jobs must not throw and must not touch what
// another job writes. With no thread to be had they all run on the caller's.
template <typename Job>
void each_in_parallel(qsizetype n, const Job &job)
{
    // Enough workers to keep the disk's queue full; more only add threads.
    constexpr qsizetype kWorkers = 8;
    if (n <= 0)
        return;
    std::atomic<qsizetype> next{0};
    auto worker = [&] {
        for (qsizetype i = next++; i < n; i = next++)
            job(i);
    };
    std::vector<std::thread> pool;
    try {
        for (qsizetype t = std::min(n, kWorkers) - 1; t > 0; --t)
            pool.emplace_back(worker);
    } catch (const std::system_error &) {
        // No more threads to be had: the ones running and this one share the rest.
    }
    worker();
    for (std::thread &t : pool)
        t.join();
}
