// The signing fixture (tests/cloud/sigkiv4_vectors.json, written by sigkiv4_reference.py) as read by the signer tests:
// every case with its inputs and the expected stages of the SDK's signer and of the runtime signer.
#pragma once

#include "TestPaths.h"

#include <cjson/cJSON.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace CloudTest
{
/// A read-only view of one JSON object of the fixture.
class VectorObject
{
public:
    explicit VectorObject(const cJSON* object = nullptr) : m_object(object) {}

    bool Has(const char* key) const { return Member(key) != nullptr && !cJSON_IsNull(Member(key)); }
    /// The text member; throws when it is missing or not text, so that a broken fixture fails loudly.
    std::string Text(const char* key) const
    {
        const cJSON* member = Member(key);
        if (!cJSON_IsString(member))
            throw std::runtime_error(std::string("fixture: no text member ") + key);
        return member->valuestring;
    }
    /// The text member, or nothing when it is absent or null.
    std::optional<std::string> OptionalText(const char* key) const
    {
        return Has(key) ? std::optional<std::string>(Text(key)) : std::nullopt;
    }
    int64_t Number(const char* key, int64_t fallback = 0) const
    {
        const cJSON* member = Member(key);
        return cJSON_IsNumber(member) ? static_cast<int64_t>(member->valuedouble) : fallback;
    }
    bool Flag(const char* key, bool fallback) const
    {
        const cJSON* member = Member(key);
        return cJSON_IsBool(member) ? cJSON_IsTrue(member) : fallback;
    }
    VectorObject Object(const char* key) const { return VectorObject(Member(key)); }
    /// The pairs of a member holding [[name, value], ...].
    std::vector<std::pair<std::string, std::string>> Pairs(const char* key) const
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, Member(key))
            pairs.emplace_back(cJSON_GetArrayItem(item, 0)->valuestring, cJSON_GetArrayItem(item, 1)->valuestring);
        return pairs;
    }
    /// The texts of a member holding ["text", ...].
    std::vector<std::string> Texts(const char* key) const
    {
        std::vector<std::string> texts;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, Member(key)) texts.emplace_back(item->valuestring);
        return texts;
    }
    /// The members of an object member holding text values, in file order.
    std::vector<std::pair<std::string, std::string>> Members(const char* key) const
    {
        std::vector<std::pair<std::string, std::string>> members;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, Member(key)) members.emplace_back(item->string, item->valuestring);
        return members;
    }
    explicit operator bool() const { return m_object != nullptr && !cJSON_IsNull(m_object); }

private:
    const cJSON* Member(const char* key) const
    {
        return m_object != nullptr ? cJSON_GetObjectItemCaseSensitive(m_object, key) : nullptr;
    }

    const cJSON* m_object;
};

/// One case: its inputs, the SDK signer's stages (symmetric cases), the runtime's input and stages (where the case
/// applies to the runtime) and whether the two canonical requests agree.
struct SigningCase
{
    std::string name;
    VectorObject input;
    VectorObject sdk;
    VectorObject runtimeInput;
    VectorObject runtime;
    bool agree = false;
};

class SigningVectors
{
public:
    /// Loaded once per program from the fixture beside the test sources.
    static const SigningVectors& Get()
    {
        static const SigningVectors vectors(
            OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/cloud/sigkiv4_vectors.json"));
        return vectors;
    }

    const std::vector<SigningCase>& Cases() const { return m_cases; }
    const std::vector<VectorObject>& KeyCases() const { return m_keyCases; }
    const SigningCase& Case(const std::string& name) const
    {
        for (const SigningCase& signingCase : m_cases)
            if (signingCase.name == name)
                return signingCase;
        throw std::runtime_error("fixture: no case " + name);
    }

    ~SigningVectors() { cJSON_Delete(m_root); }
    SigningVectors(const SigningVectors&) = delete;
    SigningVectors& operator=(const SigningVectors&) = delete;

private:
    explicit SigningVectors(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        m_root = cJSON_Parse(text.str().c_str());
        if (m_root == nullptr)
            throw std::runtime_error("fixture: cannot read " + path);
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(m_root, "cases"))
        {
            SigningCase signingCase;
            signingCase.input = VectorObject(cJSON_GetObjectItemCaseSensitive(item, "input"));
            signingCase.name = signingCase.input.Text("name");
            signingCase.sdk = VectorObject(cJSON_GetObjectItemCaseSensitive(item, "sdk"));
            signingCase.runtimeInput = VectorObject(cJSON_GetObjectItemCaseSensitive(item, "runtime_input"));
            signingCase.runtime = VectorObject(cJSON_GetObjectItemCaseSensitive(item, "runtime"));
            signingCase.agree = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(item, "agree"));
            m_cases.push_back(signingCase);
        }
        cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(m_root, "key_cases")) m_keyCases.emplace_back(item);
    }

    cJSON* m_root = nullptr;
    std::vector<SigningCase> m_cases;
    std::vector<VectorObject> m_keyCases;
};
} // namespace CloudTest
