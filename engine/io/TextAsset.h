#pragma once

#include <string>

namespace qv {

// A text file from Resources: chart JSON, tables, notes to self.
class TextAsset {
public:
  TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  // Same contents, for callers that treat the file as raw data.
  const std::string& bytes() const { return text_; }

private:
  std::string name_;
  std::string text_;
};

}  // namespace qv
