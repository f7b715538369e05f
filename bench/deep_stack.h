// The main of the benchmarks that run std::regex: the benchmarks run on a thread with a deep
// stack, since std::regex recurses once per character.
#pragma once

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <cstddef>

inline int runOnDeepStack(int argc, char** argv, void* (*body)(void*))
{
    benchmark::Initialize(&argc, argv);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t(1) << 30);
    pthread_t thread;
    pthread_create(&thread, &attr, body, nullptr);
    pthread_join(thread, nullptr);
    return 0;
}
