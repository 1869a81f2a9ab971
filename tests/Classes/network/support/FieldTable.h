#pragma once
// Records with every field set, for tables of replies that leave one field out at a time: each
// singular field of a record gets a value made from a seed and the field's number, so a stored
// record and a reply's copy differ in every field, and a field's value reads back as text.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <string>
#include <vector>

namespace fieldtable {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// The singular, non-message fields of a record type, in declaration order.
inline std::vector<const FieldDescriptor*> fields(const Descriptor* type) {
    std::vector<const FieldDescriptor*> found;
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        if (!f->is_repeated() && f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) found.push_back(f);
    }
    return found;
}

// Sets every field of `fields(record)`: numbers seed × 100 + the field's number, text
// "<seed>-<number>", true, and an enum's value by the seed.
inline void fill(Message* record, int seed) {
    const google::protobuf::Reflection* r = record->GetReflection();
    for (const FieldDescriptor* f : fields(record->GetDescriptor())) {
        const int n = seed * 100 + f->number();
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                r->SetInt32(record, f, n);
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                r->SetInt64(record, f, n);
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                r->SetUInt32(record, f, static_cast<unsigned>(n));
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                r->SetUInt64(record, f, static_cast<unsigned long long>(n));
                break;
            case FieldDescriptor::CPPTYPE_DOUBLE:
                r->SetDouble(record, f, n);
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                r->SetFloat(record, f, static_cast<float>(n));
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                r->SetBool(record, f, seed % 2 == 1);
                break;
            case FieldDescriptor::CPPTYPE_ENUM: {
                const auto* values = f->enum_type();
                r->SetEnum(record, f, values->value(seed % values->value_count()));
                break;
            }
            case FieldDescriptor::CPPTYPE_STRING:
                r->SetString(record, f, std::to_string(seed) + "-" + std::to_string(f->number()));
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                break;
        }
    }
}

// The field's value as text; "(unset)" when the record leaves it out.
inline std::string value(const Message& record, const FieldDescriptor* f) {
    if (!record.GetReflection()->HasField(record, f)) return "(unset)";
    std::string text;
    google::protobuf::TextFormat::PrintFieldValueToString(record, f, -1, &text);
    return text;
}

}  // namespace fieldtable
