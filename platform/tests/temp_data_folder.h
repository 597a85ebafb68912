// Test fixture: a fresh user data folder under the temporary directory for
// each test, removed afterwards, with helpers that read and write its files
// directly (not through the code under test).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/hal_data_folder.h"

class TempDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qv-system-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        HalSetUserDataRoot(m_root);
        HalSetInstanceNumber(0);
    }
    void TearDown() override {
        HalSetUserDataRoot("");
        HalSetInstanceNumber(0);
        std::filesystem::remove_all(m_root);
    }

    std::string Folder() const { return m_root + "/QVTavrin/"; }

    std::vector<std::uint8_t> ReadRaw(const std::string& fileName) const {
        std::ifstream in(Folder() + fileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteRaw(const std::string& fileName, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(Folder());
        std::ofstream out(Folder() + fileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // The names in the data folder, sorted.
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_root;
};
