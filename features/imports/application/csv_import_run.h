#pragma once
// Reading a spreadsheet for the import wizard (off the interface thread) and the import run that creates
// the project when asked, the job, the new statuses, and hands the file to the service.
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "core/utils/csv_reader.h"
#include "core/utils/picked_file.h"
#include "features/imports/application/csv_import_rules.h"

namespace tallowen {

class Container;

// The largest file the wizard reads; the service takes the whole text in one request.
inline constexpr qint64 kCsvImportMaxBytes = 50LL * 1024 * 1024;

struct CsvFileRead {
    // tooWide: a header of more than kCsvMaxColumns columns.
    enum class Outcome { ok, notCsv, tooLarge, tooWide, empty, unreadable };
    Outcome outcome = Outcome::unreadable;
    QString fileName;
    QString text;  // the whole file, decoded as UTF-8 with malformed sequences replaced
    CsvTable table;
};

// Checks the name and size, reads, decodes and parses the file, on the calling thread.
CsvFileRead readCsvFileNow(const PickedFile& file);
// The same on a worker thread; the interface thread only waits.
QCoro::Task<CsvFileRead> readCsvFile(PickedFile file);

// The statuses a run created in an existing project, kept by the wizard across its runs so that Import
// again reuses them instead of creating them twice.
struct CsvCreatedStatuses {
    // "<project id>\n<file value>" to the status created for it there.
    QHash<QString, CsvNewStatus> created;
};

struct CsvImportRequest {
    std::optional<QString> projectId;  // none: create the project first
    QString projectName;
    QString newProjectColour = QStringLiteral("#164c9b");
    QString noStatusText;  // the failure text when the team has no project status
    QString csvText;
    QList<CsvColumnMapping> fields;
    CsvOrderedMap statusMapping;
    QHash<QString, CsvNewStatus> newStatuses;
    QList<CsvPerson> people;
    bool importMembers = false;
};

// Creates a general project for an import with the team's default project status (else its first one);
// without any status it fails with `noStatusText`. Gives the new project's id.
QCoro::Task<QString> createImportProject(Container* container, QString name, QString colour, QString noStatusText);

// Runs the import; gives the target project's id. On a failure a project this run created is deleted (its
// deletion's own failure ignored) and the failure is thrown on.
QCoro::Task<QString> runCsvImport(Container& container, CsvImportRequest request,
                                  std::shared_ptr<CsvCreatedStatuses> remembered);

}  // namespace tallowen
