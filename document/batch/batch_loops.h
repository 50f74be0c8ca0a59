// CBatchLoops: the document's three batches (many files with one template,
// one file with many templates, one file and template while the knob panel's
// modulators sweep), run on the UI thread one painting after another. Each
// painting stops by itself after the batch's stroke budget; when the worker
// ends in batch mode the host's batch timer calls BatchStep, which saves the
// result, picks the next item and starts the worker again.
//
// A batch never overwrites a file: every output name is a free one when the
// painting is saved. A user's Stop ends the batch (also between two
// paintings) and the log says how far it got.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "document/batch/batch_list.h"

namespace wyl {

class CWYLDoc;

class CBatchLoops {
 public:
  explicit CBatchLoops(CWYLDoc& doc) : m_doc(doc) {}
  CBatchLoops(const CBatchLoops&) = delete;
  CBatchLoops& operator=(const CBatchLoops&) = delete;

  // The commands: each shows its dialog through the host, then starts its
  // batch. False when nothing was started.
  bool OnBatchFiles();
  bool OnBatchTemplates();
  bool OnBatchModulation();

  // The starts: flags, index, log, first step. False when nothing started
  // (no template, or a run was going and has been asked to stop).
  bool StartFilesBatch();
  bool StartTemplateBatch();
  bool StartModulationBatch();

  // One step (the batch timer's tick): saves the previous result, starts the
  // next painting or ends the batch.
  void BatchStep();
  void ModulationBatchStep();
  void TemplateBatchStep();
  // The next pending entry from m_nBatchIndex on, or "END".
  std::string NextBatchFile();

  // The paintings of the running batch; 0 outside a batch.
  int GetBatchTotal() const;
  // The user's Stop while a batch runs: batch mode off, and the log says
  // how many items were done of how many.
  void StopBatch();
  // "Processing File i of n" (empty outside a batch).
  std::string GetBatchProgressText() const;
  // The batch has ended by itself (its "Batch Ended" line is logged).
  bool HasEnded() const { return m_bBatchEnded; }

  // The batch's settings and what it wrote.
  int32_t ModulationBatch() const { return m_bModulationBatch; }
  void SetModulationBatch(int32_t on) { m_bModulationBatch = on; }
  int32_t ModulationSteps() const { return m_nModulationSteps; }
  void SetModulationSteps(int32_t steps) { m_nModulationSteps = steps; }
  double ModulationStepPercent() const { return m_dModulationStepPercent; }
  void SetModulationStepPercent(double percent) { m_dModulationStepPercent = percent; }
  // The detail strokes after which each painting of a batch stops.
  int32_t BatchStopStrokes() const { return m_nBatchStopStrokes; }
  void SetBatchStopStrokes(int32_t strokes) { m_nBatchStopStrokes = strokes; }
  CBatchList& BatchList() { return m_BatchList; }
  const CBatchList& BatchList() const { return m_BatchList; }
  const std::vector<std::string>& BatchTemplates() const { return m_BatchTemplates; }
  void SetBatchTemplates(std::vector<std::string> templates) { m_BatchTemplates = std::move(templates); }
  // The outputs this batch wrote, in order.
  const std::vector<std::string>& BatchSaved() const { return m_BatchSaved; }
  // Every line the batch logged, oldest first (the painting log keeps only
  // its last lines).
  const std::vector<std::string>& BatchLog() const { return m_BatchLog; }
  // Where the file batch's list lives (empty: "batch.save" of the user's
  // "Batch" folder).
  const std::filesystem::path& BatchListFile() const { return m_sBatchListFile; }
  void SetBatchListFile(std::filesystem::path file) { m_sBatchListFile = std::move(file); }

 private:
  // A new batch: modulation flag, index, output path, saved list and log.
  void ResetBatchState(bool modulation);
  void SaveList();
  void Log(const std::string& text, int colour, bool withTime = true);
  void EndBatch();
  void SavePreviousResult(int32_t maxSide);
  void PrepareAndStart(bool modulation, bool fullPreparation);
  void StopWorker();
  void SaveListIfFiles();

  CWYLDoc& m_doc;
  bool m_bBatchEnded = false;
  int32_t m_bModulationBatch = 0;
  int32_t m_bBatchLimitSize = 0;
  int32_t m_nBatchMaxSide = 800;
  int32_t m_nModulationSteps = 3;
  double m_dModulationStepPercent = 100.0 / 3;
  int32_t m_nBatchIndex = 0;
  int32_t m_nBatchStopStrokes = 2000;
  std::string m_sBatchOutputPath;
  CBatchList m_BatchList;
  std::vector<std::string> m_BatchTemplates;
  std::vector<std::string> m_BatchSaved;
  std::vector<std::string> m_BatchLog;
  std::filesystem::path m_sBatchListFile;
};

}  // namespace wyl
