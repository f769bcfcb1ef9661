# Describes the data file for the page, as JSON: its size and SHA-256, and the file packager's list of
# where each resource lies in it.
#     cmake -DDATA=file -DMETADATA=packager.js.metadata -DOUT=json -P DescribeData.cmake
file(SIZE ${DATA} size)
file(SHA256 ${DATA} sha256)
file(READ ${METADATA} metadata)
string(JSON files GET "${metadata}" files)
file(WRITE ${OUT} "{\"size\": ${size}, \"sha256\": \"${sha256}\", \"files\": ${files}}\n")
