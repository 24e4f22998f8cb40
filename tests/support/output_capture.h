// Captures what the program prints on its standard output (the log and the exits' texts) into a file, so
// that a scenario can read it back while the program goes on.
#pragma once

#include <string>

// How many times `part` stands in `text`, counted without overlaps.
inline int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class OutputCapture {
 public:
  OutputCapture();   // from now on, standard output goes to a file
  ~OutputCapture();  // standard output is restored
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  std::string text() const;  // all that was printed so far
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  int saved_fd_;
  std::string path_;
};
