# Writes the data file's size and SHA-256 as JSON: cmake -DDATA=file -DOUT=json -P DescribeData.cmake
file(SIZE ${DATA} size)
file(SHA256 ${DATA} sha256)
file(WRITE ${OUT} "{\"size\": ${size}, \"sha256\": \"${sha256}\"}\n")
