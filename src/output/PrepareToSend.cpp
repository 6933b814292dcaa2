/*
 * Gathers a chart into one folder for sending. It makes the folder, and when asked it first moves
 * the folder's files to the trash, unless ClearRefusal objects to that folder. It then writes the
 * chart through the caller's callback and copies the source file of each image element that names
 * one. ClearRefusal and CountSourcePictures both walk the pictures through ForEachSourcePicture,
 * and PrepareChartForSending checks for aborts in its own group-by-group walk. A problem with the
 * folder, the clearing or the chart ends the run early with a message. Name clashes and copy
 * failures are collected and shown together once the copying ends.
 */
#include "output/PrepareToSend.h"

#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "settings/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <map>

namespace sylvoran {

namespace {

// Calls fn for each image element reached by ForEachElement whose SourceFile is not empty; images
// without one are ignored by both callers.
void ForEachSourcePicture(const ElementList& elements,
                          const std::function<void(const TChartImage&)>& fn) {
  ForEachElement(elements, [&](TChartElement& e) {
    if (e.Kind == ekImage) {
      const auto& image = static_cast<const TChartImage&>(e);
      if (!image.SourceFile.isEmpty()) {
        fn(image);
      }
    }
  });
}

// canonicalFilePath is empty for a path that does not exist, so the absolute path is used instead;
// cleanPath lets "/a/./b" and "/a/b" compare equal.
QString Canonical(const QString& path) {
  const QFileInfo info(path);
  const QString c = info.canonicalFilePath();
  return QDir::cleanPath(c.isEmpty() ? info.absoluteFilePath() : c);
}

} // namespace

int CountSourcePictures(const ElementList& elements) {
  int count = 0;
  ForEachSourcePicture(elements, [&](const TChartImage&) { ++count; });
  return count;
}

// The checks run from the widest folders to the chart's own files, and the first match decides the
// message; every comparison is between canonical paths.
QString ClearRefusal(const QString& folder, const QString& chartFile, const ElementList& elements) {
  const QString target = Canonical(folder);
  auto refusal = [](int index, const QStringList& args) {
    return FillPlaceholders(Catalogue::Current().Msg(index).Message, args);
  };
  if (QDir(target).isRoot()) {
    return refusal(Msg::ClearRefusedRoot, {folder});
  }
  if (target == Canonical(QDir::homePath())) {
    return refusal(Msg::ClearRefusedHome, {folder});
  }
  for (const char* system :
       {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib64", "/opt", "/proc", "/root", "/run",
        "/sbin", "/srv", "/sys", "/usr", "/var", "/tmp", "/home", "/media", "/mnt"}) {
    if (target == QLatin1String(system)) {
      return refusal(Msg::ClearRefusedSystem, {folder});
    }
  }
  for (auto place : {QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation,
                     QStandardPaths::PicturesLocation, QStandardPaths::DownloadLocation}) {
    const QString p = QStandardPaths::writableLocation(place);
    if (!p.isEmpty() && target == Canonical(p)) {
      return refusal(Msg::ClearRefusedOwnFolder, {folder, QStandardPaths::displayName(place)});
    }
  }
  if (!chartFile.isEmpty() && target == Canonical(QFileInfo(chartFile).absolutePath())) {
    return refusal(Msg::ClearRefusedChartFile, {folder});
  }
  QString picture;
  ForEachSourcePicture(elements, [&](const TChartImage& image) {
    if (picture.isEmpty() && target == Canonical(QFileInfo(image.SourceFile).absolutePath())) {
      picture = refusal(Msg::ClearRefusedPicture, {folder, QFileInfo(image.SourceFile).fileName()});
    }
  });
  return picture;
}

PrepareResult PrepareChartForSending(const ElementList& elements, const QString& chartFile,
                                     const PrepareRequest& request, MessageService& messages,
                                     ProgressService& progress) {
  PrepareResult result;
  const Catalogue& cat = Catalogue::Current();
  QString folder = request.Folder;
  // Trailing slashes are dropped but a lone "/" is kept, so "/out//" becomes "/out" in the paths
  // and messages built from it.
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
    folder.chop(1);
  }
  // The isDir test makes sure the path names a directory before anything is trashed or written
  // into it.
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
    messages.ShowMessage(FillMessage(cat.Msg(Msg::CouldNotCreateFolder), {folder}),
                         MessageKind::Warning, ButtonOK);
    return result;
  }

  if (request.ClearFirst) {
    const QString refusal = ClearRefusal(folder, chartFile, elements);
    if (!refusal.isEmpty()) {
      messages.ShowMessage(FillMessage(cat.Msg(Msg::FolderNotCleared), {folder}, {refusal}),
                           MessageKind::Warning, ButtonOK);
      return result;
    }
    const auto trash = request.Trash ? request.Trash
                                     : [](const QString& path) { return QFile::moveToTrash(path); };
    bool allCleared = true;
    // Only plain files directly in the folder are trashed, hidden and system ones included;
    // subfolders and symbolic links stay.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& f : files) {
      // trash is called before the &&, so every file is tried even after one has failed.
      allCleared = trash(f.absoluteFilePath()) && allCleared;
    }
    // Some files stayed; only Yes goes on to copy into the partly cleared folder.
    if (!allCleared &&
        messages.ShowMessage(FillMessage(cat.Msg(Msg::CouldNotClearFolder), {folder}),
                             MessageKind::Confirm, ButtonYes | ButtonNo) != ModalResult::Yes) {
      return result;
    }
  }

  // Both a name and a writer are needed; a failed write stops the run before any picture is
  // copied.
  if (!request.ChartName.isEmpty() && request.WriteChart) {
    const QString path = QDir(folder).filePath(request.ChartName);
    QString error;
    if (!request.WriteChart(path, &error)) {
      messages.ShowMessage(FillMessage(cat.Msg(Msg::CouldNotSave), {error}, {path}),
                           MessageKind::Warning, ButtonOK);
      return result;
    }
  }

  const int count = CountSourcePictures(elements);
  // The bar's length is the count of named pictures, and position steps once for each of them,
  // including skipped duplicates and failures, so it reaches count unless aborted.
  progress.BeginProgress(count, cat.Str(Str::CopyingImageFiles), true);
  std::map<QString, QString> copiedFrom; // file name -> the picture it came from
  int position = 0;
  // Aborts are checked before each top-level element and before each group's members; a copy
  // already started runs to its end.
  for (const auto& top : elements) {
    if (progress.AbortRequested()) {
      result.Aborted = true;
      break;
    }
    bool stop = false;
    // walk is a std::function because it calls itself for group members; stop carries an abort out
    // of the recursion.
    std::function<void(const TChartElement&)> walk = [&](const TChartElement& e) {
      if (stop) {
        return;
      }
      if (e.Kind == ekGroup) {
        if (progress.AbortRequested()) {
          stop = true;
          return;
        }
        for (const auto& member : static_cast<const TChartGroup&>(e).Children) {
          walk(*member);
        }
        return;
      }
      if (e.Kind != ekImage) {
        return;
      }
      const auto& image = static_cast<const TChartImage&>(e);
      if (image.SourceFile.isEmpty()) {
        return;
      }
      progress.StepProgress(++position);
      const QString source = image.SourceFile;
      const QString name = QFileInfo(source).fileName();
      // Names are compared without case, so "Map.PNG" and "map.png" share one target file and the
      // first picture keeps it.
      const QString key = name.toLower();
      const auto seen = copiedFrom.find(key);
      if (seen != copiedFrom.end()) {
        // A second use of the same picture is skipped silently; only a different file with the
        // same name is a clash, listed once under the spelling met second.
        if (Canonical(seen->second) != Canonical(source) && !result.Clashes.contains(name)) {
          result.Clashes << name;
        }
        return;
      }
      const QString target = QDir(folder).filePath(name);
      QFile in(source);
      TSaveFile out(target);
      QString reason;
      if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
      } else if (!out.Open()) {
        reason = out.ErrorString();
      } else {
        // Copies in 1 MiB blocks; an empty block with an error is a read failure and a short write
        // is a write failure, either ending the loop.
        while (!in.atEnd() && reason.isEmpty()) {
          const QByteArray chunk = in.read(1 << 20);
          if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            reason = in.errorString();
          } else if (out.Device().write(chunk) != chunk.size()) {
            reason = out.ErrorString();
          }
        }
        // Commit is reached only when every block was written.
        if (reason.isEmpty() && !out.Commit()) {
          reason = out.ErrorString();
        }
      }
      // A failed picture is not entered in copiedFrom, so a later picture with the same name gets
      // its own attempt.
      if (!reason.isEmpty()) {
        result.Failures << QStringLiteral("%1: %2").arg(source, reason);
        return;
      }
      copiedFrom[key] = source;
      ++result.Copied;
    };
    walk(*top);
    if (stop) {
      result.Aborted = true;
      break;
    }
  }
  progress.EndProgress();

  // With clashes the main text is the clash message, otherwise the copy-failure one; the info
  // joins the explanation of each list present, clashes first.
  if (!result.Clashes.isEmpty() || !result.Failures.isEmpty()) {
    // The message and what to do are the same in both entries; each adds its own information.
    MessageText text = FillMessage(
        cat.Msg(result.Clashes.isEmpty() ? Msg::PicturesNotCopied : Msg::PicturesShareNames),
        {folder});
    QStringList info;
    if (!result.Clashes.isEmpty()) {
      info << FillPlaceholders(cat.Msg(Msg::PicturesShareNames).Info,
                               {result.Clashes.join(QStringLiteral(", "))});
    }
    if (!result.Failures.isEmpty()) {
      info << FillPlaceholders(cat.Msg(Msg::PicturesNotCopied).Info,
                               {result.Failures.join(QStringLiteral("\n"))});
    }
    text.Info = info.join(QStringLiteral("\n"));
    messages.ShowMessage(text, MessageKind::Warning, ButtonOK);
  }
  // Every early return above leaves Done false; here it depends only on whether the copying was
  // aborted.
  result.Done = !result.Aborted;
  return result;
}

} // namespace sylvoran
