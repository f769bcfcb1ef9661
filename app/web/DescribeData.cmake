# Describes the data files for the page, as JSON: {"parts": [...]}, one part a data file, in the order
# given, with its name, size and SHA-256 and the file packager's list of where each resource lies in it.
#     cmake "-DPARTS=a.data;a.js.metadata;b.data;b.js.metadata" -DOUT=json -P DescribeData.cmake
set(json "{\"parts\": [")
set(separator "")
while(PARTS)
    list(POP_FRONT PARTS data metadata)
    get_filename_component(name ${data} NAME)
    file(SIZE ${data} size)
    file(SHA256 ${data} sha256)
    file(READ ${metadata} files)
    string(JSON files GET "${files}" files)
    string(APPEND json "${separator}\n{\"name\": \"${name}\", \"size\": ${size}, \"sha256\": \"${sha256}\", \"files\": ${files}}")
    set(separator ",")
endwhile()
file(WRITE ${OUT} "${json}\n]}\n")
