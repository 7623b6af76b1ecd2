#include "engine/jobs/JobSystem.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/jobs/Job.h"
#include "engine/core/RecyclingPool.h"

namespace engine::jobs {

namespace {

using detail::Job;
using JobPtr = std::shared_ptr<Job>;

thread_local std::string t_WorkerName;

int DefaultWorkerCount() {
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 2 ? static_cast<int>(cores) - 1 : 1;
}

// The queue holds one entry per worker a job may use; each entry lets one thread join the
// job's batches, so a job of many batches costs a few queue operations, not one per batch.
class Pool {
public:
    ~Pool() { Stop(); }

    void Start(int workers) {
        std::lock_guard lock(m_Mutex);
        StartLocked(workers);
    }

    int workerCount() {
        std::lock_guard lock(m_Mutex);
        return m_Running ? static_cast<int>(m_Workers.size()) : DefaultWorkerCount();
    }

    void Enqueue(const JobPtr& job, int entries) {
        {
            std::lock_guard lock(m_Mutex);
            if (!m_Running) StartLocked(DefaultWorkerCount());
            Compact();
            for (int i = 0; i < entries; ++i) m_Queue.push_back(job);
        }
        if (entries == 1) {
            m_Signal.notify_one();
        } else {
            m_Signal.notify_all();
        }
    }

    int EntriesFor(const Job& job) {
        std::lock_guard lock(m_Mutex);
        int workers = m_Running ? static_cast<int>(m_Workers.size()) : DefaultWorkerCount();
        return std::max(1, std::min(job.batches, workers));
    }

    // Workers drain the queue, then exit; whatever arrived after the last one left runs here.
    void Stop() {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(m_Mutex);
            if (!m_Running) return;
            m_Stopping = true;
            workers.swap(m_Workers);
        }
        m_Signal.notify_all();
        for (auto& w : workers) w.join();
        for (;;) {
            JobPtr job;
            {
                std::lock_guard lock(m_Mutex);
                if (QueueEmpty()) {
                    m_Running = false;
                    m_Stopping = false;
                    return;
                }
                job = PopFront();
            }
            job->Work();
        }
    }

private:
    void StartLocked(int workers) {
        if (m_Running) return;
        m_Running = true;
        m_Stopping = false;
        for (int i = 0; i < std::max(1, workers); ++i) m_Workers.emplace_back([this, i] { WorkerLoop(i); });
    }

    void WorkerLoop(int index) {
        t_WorkerName = "JobWorker " + std::to_string(index);
        pthread_setname_np(pthread_self(), t_WorkerName.c_str());
        for (;;) {
            JobPtr job;
            {
                std::unique_lock lock(m_Mutex);
                m_Signal.wait(lock, [this] { return !QueueEmpty() || m_Stopping; });
                if (QueueEmpty()) return;  // stopping and drained
                job = PopFront();
            }
            job->Work();
        }
    }

    // The queue is a vector read from m_Head on, so its storage is reused frame after frame.
    bool QueueEmpty() const { return m_Head == m_Queue.size(); }
    JobPtr PopFront() {
        JobPtr job = std::move(m_Queue[m_Head++]);
        if (QueueEmpty()) {
            m_Queue.clear();
            m_Head = 0;
        }
        return job;
    }
    // Drops the entries already taken once they are most of the vector.
    void Compact() {
        if (m_Head == 0 || m_Head * 2 < m_Queue.size()) return;
        m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(m_Head));
        m_Head = 0;
    }

    std::mutex m_Mutex;
    std::condition_variable m_Signal;
    std::vector<JobPtr> m_Queue;
    std::size_t m_Head = 0;
    std::vector<std::thread> m_Workers;
    bool m_Running = false;
    bool m_Stopping = false;
};

Pool& ThePool() {
    static Pool s_Pool;
    return s_Pool;
}

// Jobs whose main-thread work has not been applied yet, in scheduling order (main thread).
std::vector<JobPtr>& Pending() {
    static std::vector<JobPtr> s_Pending;
    return s_Pending;
}

JobPtr NewJob() { return RecyclingPool<Job>::Acquire(); }

void MakeReady(const JobPtr& job);

void Finish(Job& job) {
    std::vector<JobPtr> dependents;
    {
        std::lock_guard lock(job.mutex);
        job.finished = true;
        job.finishedFlag.store(true, std::memory_order_release);
        dependents.swap(job.dependents);
    }
    job.finishedSignal.notify_all();
    for (const JobPtr& d : dependents) MakeReady(d);
    // Nothing links behind a finished job any more: its list goes back for reuse.
    dependents.clear();
    std::lock_guard lock(job.mutex);
    job.dependents.swap(dependents);
}

void MakeReady(const JobPtr& job) {
    if (job->prepare) Guarded(job->prepare);
    {
        std::lock_guard lock(job->mutex);
        job->ready = true;
    }
    if (job->batches == 0) {
        Finish(*job);
        return;
    }
    ThePool().Enqueue(job, ThePool().EntriesFor(*job));
}

// Links job behind its dependency, or makes it ready now when there is none left to wait for.
void Submit(const JobPtr& job, const JobPtr& dependency) {
    if (dependency) {
        std::lock_guard lock(dependency->mutex);
        if (!dependency->finished) {
            dependency->dependents.push_back(job);
            return;
        }
    }
    MakeReady(job);
}

// Unfinalized jobs at and before dependency whose main-thread work must land before job's.
void UpstreamOf(const JobPtr& dependency, std::vector<JobPtr>& out) {
    out.clear();
    if (!dependency || dependency->finalized) return;
    for (const JobPtr& u : dependency->upstream)
        if (!u->finalized) out.push_back(u);
    if (dependency->finalize) out.push_back(dependency);
}

void WaitFinished(const JobPtr& job, bool help) {
    if (job->IsFinished()) return;
    bool ready;
    {
        std::lock_guard lock(job->mutex);
        ready = job->ready;
    }
    if (help && ready && !job->isTask) job->Work();
    std::unique_lock lock(job->mutex);
    job->finishedSignal.wait(lock, [&] { return job->finished; });
}

void Finalize(const JobPtr& job) {
    if (job->finalized) return;
    job->finalized = true;
    if (job->finalize) {
        Guarded(job->finalize);
        job->finalize = nullptr;
        std::erase(Pending(), job);
    }
    job->upstream.clear();
}

}  // namespace

void detail::Job::Work() {
    // Batches are claimed through the shared counter, so any number of threads may help.
    for (;;) {
        int batch = nextBatch.fetch_add(1, std::memory_order_relaxed);
        if (batch >= batches) return;
        int begin = batch * batchSize;
        int end = std::min(count, begin + batchSize);
        try {
            body(begin, end);
        } catch (const std::exception& e) {
            if (!failed.exchange(true)) Debug::LogError(std::string(isTask ? "background task failed: " : "job failed: ") + e.what());
        } catch (...) {
            if (!failed.exchange(true)) Debug::LogError(isTask ? "background task failed: unknown exception" : "job failed: unknown exception");
        }
        if (doneBatches.fetch_add(1, std::memory_order_acq_rel) + 1 == batches) {
            // The last batch: nobody else touches this job's batches any more.
            Finish(*this);
        }
    }
}

void detail::Job::Recycle() {
    // What the callables captured and the linked jobs go first; they may come back here.
    body = nullptr;
    prepare = nullptr;
    finalize = nullptr;
    transformData.reset();
    dependents.clear();
    upstream.clear();
    count = 0;
    batchSize = 1;
    batches = 0;
    isTask = false;
    nextBatch.store(0, std::memory_order_relaxed);
    doneBatches.store(0, std::memory_order_relaxed);
    failed.store(false, std::memory_order_relaxed);
    finishedFlag.store(false, std::memory_order_relaxed);
    finished = false;
    ready = false;
    finalized = false;
}

void JobHandle::Complete() {
    if (!m_Job) return;
    if (!t_WorkerName.empty()) {
        // On a worker only the work is waited for; its main-thread part stays queued.
        WaitFinished(m_Job, false);
        return;
    }
    if (m_Job->finalized) return;
    JobPtr job = m_Job;
    // By index: a completion the work triggers may finalize this job and clear the list.
    for (std::size_t i = 0; i < job->upstream.size(); ++i) {
        JobPtr u = job->upstream[i];
        WaitFinished(u, true);
        Finalize(u);
    }
    WaitFinished(job, true);
    Finalize(job);
}

bool JobHandle::IsCompleted() const { return !m_Job || m_Job->IsFinished(); }

void TaskHandle::Wait() const {
    if (m_Job) WaitFinished(m_Job, false);
}

bool TaskHandle::IsDone() const { return !m_Job || m_Job->IsFinished(); }

JobHandle detail::ScheduleBatches(int count, int batchSize, InlineFunction<void(int, int)> body, JobHandle dependsOn,
                                  InlineFunction<void()> prepare, InlineFunction<void()> finalize) {
    if (count < 0) {
        Debug::LogError("job refused: item count " + std::to_string(count) + " is below 0");
        count = 0;
    }
    JobPtr job = NewJob();
    job->body = std::move(body);
    job->count = count;
    job->batchSize = std::max(1, batchSize);
    job->batches = static_cast<int>((static_cast<long long>(count) + job->batchSize - 1) / job->batchSize);
    job->prepare = std::move(prepare);
    job->finalize = std::move(finalize);
    UpstreamOf(dependsOn.job(), job->upstream);
    if (job->finalize) Pending().push_back(job);
    Submit(job, dependsOn.job());
    return JobHandle(job);
}

JobHandle Schedule(std::function<void()> fn, JobHandle dependsOn) {
    return detail::ScheduleBatches(1, 1, [fn = std::move(fn)](int, int) { fn(); }, std::move(dependsOn));
}

TaskHandle Run(std::function<void()> fn) {
    JobPtr job = NewJob();
    job->body = [fn = std::move(fn)](int, int) { fn(); };
    job->count = 1;
    job->batches = 1;
    job->isTask = true;
    Submit(job, nullptr);
    return TaskHandle(job);
}

void JobSystem::Start(int workerCount) { ThePool().Start(workerCount); }

int JobSystem::workerCount() { return ThePool().workerCount(); }

const std::string& JobSystem::CurrentWorkerName() { return t_WorkerName; }

void JobSystem::Shutdown() {
    ThePool().Stop();
    // Every job has run; what they leave for the main thread lands in scheduling order.
    std::vector<JobPtr> pending = Pending();
    for (const JobPtr& job : pending) Finalize(job);
    Pending().clear();
}

}  // namespace engine::jobs
