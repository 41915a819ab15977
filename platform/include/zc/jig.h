// Jigs: an entity dragged into place with points from the input queue.
//
// A text command line has no pointer to move, so a typed point stands for
// both the last move and the pick: each drag step asks the sampler, which
// asks for a point; once a point has been typed, the drag ends with it
// accepted. A point typed "hover x,y[,z]" is where the pointer passes: a
// sample, and the drag goes on.
#pragma once

#include <cstddef>

#include "zc/db.h"
#include "zc/ge.h"
#include "zc/gi.h"
#include "zc/string.h"

class ZcEdJig {
 public:
  enum DragStatus : int {
    kNormal = 0,
    kOther = -3,     // the drag cannot go on: no entity, or no input asked for
    kCancel = -4,    // cancelled, input ended, or too many wrong answers
    kNoChange = -6,  // the sample leaves the entity as it was
  };
  enum UserInputControls : int {
    kGovernedByOrthoMode = 0x1,
    kDontUpdateLastPoint = 0x8,
    kAccept3dCoordinates = 0x80,  // without it a typed z is dropped
  };

  // Samples in a row that ask for no point before the drag gives up with
  // kOther: a sampler that never asks would otherwise spin for ever.
  static constexpr int kMaxSamplesWithoutInput = 100;

  ZcEdJig();
  virtual ~ZcEdJig();
  ZcEdJig(const ZcEdJig&) = delete;
  ZcEdJig& operator=(const ZcEdJig&) = delete;

  // Runs the drag: sampler, then, for a normal sample, update and a redraw
  // of the entity, until a typed point is accepted (kNormal) or the sampler
  // returns another status (kCancel on cancel or end of input), which ends
  // the drag with that status.
  DragStatus drag();

  // Asks for one point; the default returns its status.
  virtual DragStatus sampler();
  // Brings the entity up to the last sample; false: nothing to redraw.
  virtual bool update();
  virtual ZcDbEntity* entity() const = 0;

  // Appends the entity to the current space of the current document's
  // drawing, which owns it from then on, and closes it. The null id when
  // there is no entity or drawing, or the append fails.
  ZcDbObjectId append();

  // The prompt shown with each point asked for (the host's print rules);
  // without one, "\nPoint: ".
  void setDispPrompt(const wchar_t* format, ...);
  const wchar_t* dispPrompt() const { return prompt_.GetString(); }
  void setUserInputControls(UserInputControls controls) { controls_ = controls; }
  UserInputControls userInputControls() const { return controls_; }

  // The entity as drawn by the last redraw of the drag, and how often the
  // drag redrew it.
  const ZcGiRecordingWorldDraw& dragGraphics() const { return graphics_; }
  std::size_t redrawCount() const { return redraws_; }

 protected:
  // The next point typed: kNormal with the point, else kCancel. With a
  // base point, "@dx,dy" is relative to it.
  DragStatus acquirePoint(ZcGePoint3d& point);
  DragStatus acquirePoint(ZcGePoint3d& point, const ZcGePoint3d& basePoint);

 private:
  DragStatus acquire(ZcGePoint3d& point, const ZcGePoint3d* basePoint);
  void redraw();

  CString prompt_;
  UserInputControls controls_ = static_cast<UserInputControls>(0);
  ZcGiRecordingWorldDraw graphics_;
  std::size_t redraws_ = 0;
  bool pointTyped_ = false;
};
