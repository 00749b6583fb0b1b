// The XML reader under the UI description parser, whichever the program has: pugixml's built into the
// toolkit on Linux, XmlLite's installed by the Win32 platform on Windows. Both must give the same tree.
#include "uidescription/uidescriptionparser.h"
#include "uidescription/xmlreader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace VSTGUI::Test
{
namespace
{

// The reader is empty when the program installs none; read then reports failure like a refused
// document.
bool read(std::string_view xml, XmlElement& root)
{
    const auto reader = getXmlDocumentReader();
    return reader && reader(xml, root);
}

// Builds `depth` nested elements, e.g. depth 2 gives "<e><e></e></e>".
std::string nested(int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<e>";
    for (int i = 0; i < depth; ++i)
        xml += "</e>";
    return xml;
}

TEST(XmlReader, ReadsNamesAttributesTextAndChildrenInDocumentOrder)
{
    // CRLF line ends, a comment and a processing instruction among the children, references in text and
    // attributes, blanks in an attribute, CDATA beside text, a prefixed name and non-ASCII text.
    const std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<!-- before the root -->\r\n"
                            "<root b=\"2\" a=\"x &amp; &lt;y&gt; &#65;&#x42;\" c='tab\there'>\r\n"
                            "  <first/>\r\n"
                            "  <?tool ignored?>\r\n"
                            "  <second n=\"1\">A<!-- split -->B<![CDATA[<C>&amp;]]> D\r\nE&quot;</second>\r\n"
                            "  <ns:third xmlns:ns=\"urn:x\">caf\xC3\xA9 \xE2\x82\xAC</ns:third>\r\n"
                            "  <first n=\"again\"></first>\r\n"
                            "</root>\r\n";
    XmlElement root;
    ASSERT_TRUE(read(xml, root));
    EXPECT_EQ(root.name, "root");
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    // Attributes keep document order (b before a), references are resolved (&#65;&#x42; to "AB"),
    // and the tab in an attribute value is normalized to a blank.
    EXPECT_EQ(root.attributes, (Attributes{{"b", "2"}, {"a", "x & <y> AB"}, {"c", "tab here"}}));
    EXPECT_EQ(root.text, "") << "blanks between elements are no text";
    // The comment and the processing instruction give no elements, so the root has four children.
    ASSERT_EQ(root.children.size(), 4u);

    EXPECT_EQ(root.children[0].name, "first");
    EXPECT_TRUE(root.children[0].attributes.empty());
    EXPECT_TRUE(root.children[0].children.empty());

    EXPECT_EQ(root.children[1].name, "second");
    EXPECT_EQ(root.children[1].attributes, (Attributes{{"n", "1"}}));
    // Text around the comment is joined, CDATA stays literal with its "&amp;", CRLF becomes "\n"
    // and &quot; becomes a quote.
    EXPECT_EQ(root.children[1].text, "AB<C>&amp; D\nE\"");

    EXPECT_EQ(root.children[2].name, "ns:third");
    // The namespace declaration is kept as an ordinary attribute and the prefixed name as written.
    EXPECT_EQ(root.children[2].attributes, (Attributes{{"xmlns:ns", "urn:x"}}));
    EXPECT_EQ(root.children[2].text, "caf\xC3\xA9 \xE2\x82\xAC");

    // A repeated element name gives a separate child in document order.
    EXPECT_EQ(root.children[3].name, "first");
    EXPECT_EQ(root.children[3].attributes, (Attributes{{"n", "again"}}));
}

TEST(XmlReader, ReadsALongTextWhole)
{
    // The size of the shipped description's largest image in base64.
    const std::string text(700000, 'Q');
    XmlElement root;
    // Two 700000-character runs joined by a newline must arrive as one text, not cut into pieces.
    ASSERT_TRUE(read("<data>" + text + "\n" + text + "</data>", root));
    EXPECT_EQ(root.text, text + "\n" + text);
}

TEST(XmlReader, RefusesWhatNoReaderTakesAsXml)
{
    const std::pair<const char*, std::string> documents[] = {
        {"nothing", ""},
        {"plain text", "not xml at all"},
        {"text before the root", "text<root/>"},
        {"a tag left open", "<root><a></root>"},
        {"tags crossing", "<root><a><b></a></b></root>"},
        {"no end", "<root>"},
        {"two roots", "<root/><root/>"},
        {"text after the root", "<root/>text"},
        {"a document type", "<!DOCTYPE root [<!ENTITY e \"x\">]><root>&e;</root>"},
        {"too deep", nested(kMaxXmlDepth + 1)},
    };
    for (const auto& [what, xml] : documents)
    {
        XmlElement root;
        EXPECT_FALSE(read(xml, root)) << what;
    }
    XmlElement root;
    ASSERT_TRUE(read(nested(kMaxXmlDepth), root)) << "as deep as allowed";
    int depth = 1;
    // The root counts as the first level; following the first child down to a leaf counts the
    // rest.
    for (const XmlElement* element = &root; !element->children.empty(); element = &element->children[0])
        ++depth;
    EXPECT_EQ(depth, kMaxXmlDepth);
}

TEST(XmlReader, TheParserReadsADescriptionThroughIt)
{
    const std::string xml = R"(<?xml version="1.0"?>
<vstgui-ui-description version="1">
	<colors><color name="c" rgba="#0102037f"/></colors>
	<bitmaps><bitmap name="b" path="b.png"><data encoding="base64">
		iVBO
		Rw==
	</data></bitmap></bitmaps>
	<control-tags><control-tag name="t" tag="7"/></control-tags>
	<custom><attributes name="Settings" KnobAction="2"/></custom>
	<template name="T" class="CViewContainer" size="10, 10"><view class="CView" background-color="c"/></template>
</vstgui-ui-description>
)";
    UIDescriptionModel model;
    ASSERT_TRUE(parseUIDescription(xml, model));
    // The rgba value is read as hex pairs for red, green, blue and alpha.
    EXPECT_EQ(model.colors.at("c"), CColor(1, 2, 3, 0x7f));
    EXPECT_EQ(model.bitmaps.at("b").png, (std::vector<std::uint8_t>{0x89, 0x50, 0x4e, 0x47}));
    EXPECT_EQ(model.bitmaps.at("b").path, "b.png");
    EXPECT_EQ(model.tagByName.at("t"), 7);
    EXPECT_EQ(*model.customAttributes.at("Settings").getAttributeValue("KnobAction"), "2");
    ASSERT_EQ(model.templates.at("T").children.size(), 1u);
    EXPECT_EQ(*model.templates.at("T").children[0].attributes.getAttributeValue("class"), "CView");

    // Neither a foreign root nor an unclosed root is accepted.
    EXPECT_FALSE(parseUIDescription("<other-root/>", model));
    EXPECT_FALSE(parseUIDescription("<vstgui-ui-description>", model));
    EXPECT_EQ(model.tagByName.at("t"), 7) << "a refused document leaves the model alone";
}

} // namespace
} // namespace VSTGUI::Test
