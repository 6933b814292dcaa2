#pragma once

#include <QString>

namespace sylvoran {

// The protocol of long operations (opening, saving, importing, printing, exporting):
//   BeginProgress(max, caption, abortable); StepProgress(i) for each unit of work, which
//   returns false once the user asked to abort (and then ends the operation itself);
//   EndProgress() when done. Everything runs on one thread; the window lets pending events
//   run inside StepProgress.
class ProgressService {
public:
  virtual ~ProgressService() = default;
  virtual void BeginProgress(int maximum, const QString& caption, bool abortable) = 0;
  virtual void SetProgressMax(int maximum) = 0;
  virtual bool StepProgress(int position) = 0;
  virtual bool AbortRequested() const = 0;
  virtual void EndProgress() = 0;
};

// A progress service that shows nothing and never aborts: for command-line jobs.
class SilentProgress final : public ProgressService {
public:
  void BeginProgress(int, const QString&, bool) override { running_ = true; }
  void SetProgressMax(int) override {}
  bool StepProgress(int) override { return true; }
  bool AbortRequested() const override { return false; }
  void EndProgress() override { running_ = false; }
  bool Running() const { return running_; }

private:
  bool running_ = false;
};

} // namespace sylvoran
