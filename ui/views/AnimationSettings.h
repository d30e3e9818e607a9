// What an animation is made with, kept between uses under the current user's
// key "Vistar\AnimationSettings\" (integers and Booleans as integers, the
// compressor's description as text), and the rules of the "Create animation"
// dialog that need no window: the locked height, the film's name, the keys the
// number edits take, and which call types film single steps or none.
#pragma once

#include <cstdint>
#include <string>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TAnimationSettings {
public:
  std::int32_t ImageWidth = 0;
  std::int32_t ImageHeight = 0;
  bool LockAspectRatio = false;
  bool ShowAnimation = false;
  bool ShowTitle = false;
  bool ShowRulers = false;
  bool RotateCamera = false;
  bool UseCurrentLegendAndDeformation = false;
  bool ShowLegend = false;
  std::string Compressor;
  std::int32_t RotationSteps = 0;
  std::int32_t AnimationSpeed = 0;

  // The dialog's defaults for a view of that drawing size: the lock and the legend on, 90 rotation steps, 30 fps.
  void SetDefaults(std::int32_t AViewWidth, std::int32_t AViewHeight);
  // Reads the values the key holds (others keep theirs). False without the key
  // or when a value cannot be read (those read before keep their new values).
  bool ReadFromRegistry();
  // Writes all twelve values, creating the key; nothing when it cannot be opened.
  void WriteToRegistry() const;
};

// The height shown with the lock on: AAspect (height over width) times the width, halves to even.
std::int32_t LockedImageHeight(double AAspect, std::int32_t AWidth);
// The value of a number edit's text: its decimal integer, ADefault when it is none.
std::int32_t AnimationEditValue(const std::string& AText, std::int32_t ADefault = 0);
// Whether a number edit holding AText takes the key: digits (while it holds
// fewer than 6 characters), delete (127) and control characters.
bool AnimationEditAcceptsKey(const std::string& AText, char32_t AKey);
// The name once the edit is left: ".avi" appended to a name without an
// extension, "avi" to one ending in a bare point.
std::string CompleteAnimationFileName(const std::string& AName);
// The proposed film: beside the project's folder (one folder above the folder
// that holds the project file, in the project's temporary folder) under the
// project's name and ".avi"; without a project file the program's folder and
// "Untitled.avi". Tabs and line ends written as "\T" and "\N", no "<" or ">".
std::string ProposedAnimationFileName(const std::string& ATemporaryDirectory, const std::string& AProjectFileName,
                                      const std::string& AProjectName, const std::string& AProgramDirectory);
// Call types whose films show the project's steps one by one (calculation
// results, preview of intermediate results); the others film phases by their last steps.
bool AnimationShowsSteps(TCallType ACallType);
// Call types that have no steps to film (generated meshes): the camera turns around the one model.
bool AnimationHasNoSteps(TCallType ACallType);

}  // namespace qvx
