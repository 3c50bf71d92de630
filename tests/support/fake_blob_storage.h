#pragma once
// A scripted storage client: records every PUT, reports progress in a few steps on later turns of the event
// loop, and fails the files the test names. An upload stopped through its abort ends as cancelled at its next
// step. Nothing is read from disk.
#include <QCoroTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

#include "core/network/blob_storage.h"
#include "core/utils/errors.h"
#include "core/utils/picked_file.h"

namespace tallowen::test {

class FakeBlobStorage final : public BlobStorage {
public:
    struct Put {
        QUrl url;
        PickedFile file;
        qint64 length = 0;
        QString mimeType;
        std::shared_ptr<BlobAbort> abort;
    };

    QCoro::Task<> put(QUrl uploadUrl, PickedFile file, qint64 length, QString mimeType, BlobProgress onProgress,
                      std::shared_ptr<BlobAbort> abort = {}) override {
        if (abort && abort->isAborted()) throw CancelledException();
        puts.push_back(Put{uploadUrl, file, length, mimeType, abort});
        const QList<double> steps = progressSteps;
        const std::function<void(const PickedFile&, double)> hook = during;
        const std::exception_ptr failure = failures.value(file.fileName());
        for (double step : steps) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (abort && abort->isAborted()) throw CancelledException();
            if (onProgress) onProgress(step);
            if (hook) hook(file, step);
        }
        if (failure) std::rethrow_exception(failure);
    }

    QList<Put> puts;
    QList<double> progressSteps{0.25, 0.5, 1.0};
    // By file name: the error its PUT ends with.
    QMap<QString, std::exception_ptr> failures;
    // Runs after each progress step (the caller's state may be looked at there).
    std::function<void(const PickedFile&, double)> during;
};

}  // namespace tallowen::test
