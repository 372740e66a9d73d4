#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quarix {

struct AddFolderResult;
struct LeftOutFile;

// What a run of folder or file adds could not add, or passed over, told in one message
// at the end.
class FolderReport {
public:
    void Take(const AddFolderResult& result);
    void Refuse(const QString& path, const QString& refusal);
    void Take(std::vector<LeftOutFile>& leftOut);
    // A file whose name Windows cannot hold, for whatever `reason`.
    void RefuseFile(const QString& path, const QString& reason);

    bool IsEmpty() const { return Parts().isEmpty(); }
    QString Text() const { return Parts().join("\n\n"); }

private:
    QStringList Parts() const;
    static void Add(QStringList& parts, const QStringList& lines, const QString& heading);

    QStringList unreadable_;
    QStringList refused_;
    QStringList empty_;
    QStringList special_;
    QStringList linksNotFollowed_;
    QStringList ownFiles_;
    QStringList refusedFiles_;
    QStringList listed_;
};

} // namespace quarix
