#pragma once
// The catalogue of physical-delivery items that a delivery order may name.

#include "trading/model/keyed_set.h"

#include <QString>

namespace kestro {

class CDeliveryItem
{
public:
    QString ID() const { return m_id; }
    void setID(const QString &v) { m_id = v; }
    QString ImageLink() const { return m_imageLink; }
    void setImageLink(const QString &v) { m_imageLink = v; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    QString Description() const { return m_description; }
    void setDescription(const QString &v) { m_description = v; }
    double Weight() const { return m_weight; }
    void setWeight(double v) { m_weight = v; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v) { m_enabled = v; }

private:
    QString m_id;
    QString m_imageLink;
    QString m_name;
    QString m_description;
    double m_weight = 0;
    bool m_enabled = false;
};

// Keyed by ID exactly as the text stands.
class CDeliveryItems : public KeyedSet<CDeliveryItem>
{
public:
    // Takes the item from the caller's variable, which is left empty, and returns it. An ID
    // already listed, or no item, raises a fault; the set and the caller's variable are then
    // unchanged.
    std::shared_ptr<CDeliveryItem> Add(std::shared_ptr<CDeliveryItem> &objNewMember);
};

} // namespace kestro
